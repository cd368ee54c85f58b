#include "barcode/EanCheck.h"
#include "barcode/EanScheme.h"
#include "barcode/Encoders.h"

namespace tagwright {

void EncodeUpcE(EncodeContext& ctx, int addOnLength) {
  using namespace ean;
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;  // the typed text; S is "0" followed by it
    const std::size_t addOn = addOnLength > 0 ? static_cast<std::size_t>(addOnLength) : 0;
    const std::size_t sLength = t.size() + 1;
    r.StartChar.assign(1, '{');
    r.StopChar.assign(1, '}');

    std::string& head = ctx.scratch;
    head.assign(1, '0').append(Left(t, 6));
    std::size_t expected = 7 + addOn;
    if (ctx.CheckOn()) {
      r.CheckDigits.assign(1, EanCheckDigit(EanKind::UpcE, t));
    } else {
      // The typed check digit, the 8th character of S, taken without verifying it.
      expected = 8 + addOn;
      r.CheckDigits.clear();
      if (t.size() >= 7) r.CheckDigits.push_back(t[6]);
    }
    if (sLength != expected) {
      ctx.Refuse(kIncorrectNumberOfDigits);
      return;
    }

    const int c = DigitValue(r.CheckDigits[0]);
    const std::string_view pattern = kUpcEParity[static_cast<std::size_t>(c)];
    char six[6];
    for (std::size_t i = 0; i < 6; ++i) six[i] = Shift(head[1 + i], IsSetA(pattern, i) ? kSetA : kSetB);
    r.AltText.assign(1, '{').append(six, 6).append(1, '}');
    r.BarcodeOut.assign(1, Byte(161)).append(r.AltText).append(1, Byte(161 + c));
    FinishEanText(ctx, addOnLength, false);
  });
}

}  // namespace tagwright
