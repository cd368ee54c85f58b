#include "barcode/Encoders.h"

namespace tagwright {

std::string MsiMod10CheckDigit(std::string_view digits) {
  // Adding the digit sums of the doubled odd-place digits gives the same total as doubling
  // the number they form, for texts of any length.
  constexpr int kDoubledDigitSum[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
  long long total = 0;
  bool odd = true;  // the last digit is place 1
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, odd = !odd) {
    const int d = DigitValue(*it);
    total += odd ? kDoubledDigitSum[d] : d;
  }
  return std::string(1, static_cast<char>('0' + (10 - total % 10) % 10));
}

void EncodeMsiPlessey(EncodeContext& ctx, int checkScheme) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    BeginSymbol(r, '(', ')');
    for (char c : t) {
      if (!IsDigit(c)) {
        ctx.Refuse(kErrorInCode);
        return;
      }
    }
    if (ctx.CheckOn() && checkScheme == 0) r.CheckDigits = MsiMod10CheckDigit(t);
    WriteFramedText(r, t);
  });
}

}  // namespace tagwright
