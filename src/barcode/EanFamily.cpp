#include "barcode/EanCheck.h"
#include "barcode/EanScheme.h"
#include "barcode/Encoders.h"
#include "common/NumberReading.h"

namespace tagwright {

void ean::RaiseBy128(std::string& text) {
  for (char c : text)
    if (Code(c) >= 128) throw EncodeFailure("character code out of range");
  for (char& c : text) c = Byte(Code(c) + 128);
}

void ean::FinishEanText(EncodeContext& ctx, int addOnLength, bool eanEnd) {
  BarcodeResult& r = ctx.result;
  constexpr std::string_view kGap = "   ";
  if (addOnLength > 0) {
    if (eanEnd) r.BarcodeOut.append(kGap);
    r.AltText.append(kGap);
    EncodeEanAddOn(ctx, Right(ctx.text, static_cast<std::size_t>(addOnLength)), addOnLength);
  }
  if (eanEnd) r.BarcodeOut.append(addOnLength > 0 ? " ." : " >");
  RaiseBy128(r.AltText);
}

void EncodeEanAddOn(EncodeContext& ctx, std::string_view addOn, int addOnLength) {
  using namespace ean;
  RunGuarded(ctx, [&] {
    std::string_view pattern;
    if (addOnLength == 2) {
      // The two characters read as a number; a negative remainder has no row, so both take set B.
      const std::int64_t rest = ModSigned(RoundHalfEven(LeadingNumber(addOn)), 4);
      if (rest >= 0) pattern = kAddOn2Parity[static_cast<std::size_t>(rest)];
    } else if (addOnLength == 5) {
      auto a = [&](std::size_t i) { return i < addOn.size() ? DigitValue(addOn[i]) : 0; };
      const int s = 3 * (a(0) + a(2) + a(4)) + 9 * (a(1) + a(3));
      pattern = kAddOn5Parity[static_cast<std::size_t>(s % 10)];
    } else {
      return;
    }
    char text[10] = {'+'};  // "+" and five characters with "-" between them
    std::size_t length = 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(addOnLength); ++i) {
      if (i >= addOn.size()) throw EncodeFailure("add-on shorter than its length");
      if (i > 0) text[length++] = '-';
      text[length++] = Shift(addOn[i], IsSetA(pattern, i) ? kAddOnSetA : kAddOnSetB);
    }
    ctx.result.BarcodeOut.append(text, length);
    ctx.result.AltText.append(text, length);
  });
}

void EncodeEan13(EncodeContext& ctx, int addOnLength) {
  using namespace ean;
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    const std::size_t addOn = addOnLength > 0 ? static_cast<std::size_t>(addOnLength) : 0;
    r.StartChar.assign(1, '[');
    r.StopChar.assign(1, ']');

    // The 13-character body: the data and their check digit, or with the option off the
    // typed 13th character taken as the check digit without verifying it.
    std::string& body = ctx.scratch;
    std::size_t expected = 12 + addOn;
    if (ctx.CheckOn()) {
      r.CheckDigits.assign(1, EanCheckDigit(EanKind::Ean13, t));
      body.assign(Left(t, 12)).append(r.CheckDigits);
    } else {
      body.assign(Left(t, 13));
      expected = 13 + addOn;
    }
    if (t.size() != expected) {
      ctx.Refuse(kIncorrectNumberOfDigits);
      return;
    }

    const int n = DigitValue(body[0]);
    const std::string_view pattern = kEan13Parity[static_cast<std::size_t>(n)];
    char left[6];
    for (std::size_t i = 0; i < 6; ++i) left[i] = Shift(body[1 + i], IsSetA(pattern, i) ? kSetA : kSetB);
    r.AltText.assign(1, '[').append(left, 6).append(1, '/').append(std::string_view(body).substr(7, 6)).append(1, ']');
    r.BarcodeOut.assign(1, Chr(33 + n)).append(r.AltText);

    FinishEanText(ctx, addOnLength, true);
  });
}

}  // namespace tagwright
