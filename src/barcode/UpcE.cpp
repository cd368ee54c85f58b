#include "barcode/EanScheme.h"
#include "barcode/Encoders.h"

namespace tagwright {
namespace {

// The 11-digit UPC-A data of a UPC-E head ("0" and the six typed digits), by the standard
// zero-expansion chosen by the sixth digit. Only the digits' values matter here: they feed the
// check digit, where any other character counts 0.
std::array<int, 11> ExpandToUpcA(std::string_view head) {
  auto x = [&](std::size_t i) { return i < head.size() ? DigitValue(head[i]) : 0; };  // x(1) to x(6)
  const int x6 = x(6);
  if (x6 <= 2) return {0, x(1), x(2), x6, 0, 0, 0, 0, x(3), x(4), x(5)};
  if (x6 == 3) return {0, x(1), x(2), x(3), 0, 0, 0, 0, 0, x(4), x(5)};
  if (x6 == 4) return {0, x(1), x(2), x(3), x(4), 0, 0, 0, 0, 0, x(5)};
  return {0, x(1), x(2), x(3), x(4), x(5), 0, 0, 0, 0, x6};
}

}  // namespace

void EncodeUpcE(EncodeContext& ctx, int addOnLength) {
  using namespace ean;
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.Text1;  // the typed text; S is "0" followed by it
    const std::size_t addOn = addOnLength > 0 ? static_cast<std::size_t>(addOnLength) : 0;
    const std::size_t sLength = t.size() + 1;
    r.StartChar.assign(1, '{');
    r.StopChar.assign(1, '}');

    std::string& head = ctx.scratch;
    head.assign(1, '0').append(Left(t, 6));
    std::size_t expected = 7 + addOn;
    if (ctx.CheckOn()) {
      const std::array<int, 11> data = ExpandToUpcA(head);
      int sum = 0;
      for (std::size_t i = 0; i < 11; ++i) sum += data[i] * (i % 2 == 0 ? 3 : 1);  // 3 on the 1st, 3rd ... 11th
      r.CheckDigits.assign(1, static_cast<char>('0' + (10 - sum % 10) % 10));
    } else {
      // The typed check digit, the 8th character of S, taken without verifying it.
      expected = 8 + addOn;
      r.CheckDigits.clear();
      if (t.size() >= 7) r.CheckDigits.push_back(t[6]);
    }
    if (sLength != expected) {
      r.BarcodeOut.assign(kIncorrectNumberOfDigits);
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
