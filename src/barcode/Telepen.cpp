#include "barcode/Encoders.h"

namespace tagwright {

void EncodeTelepen(EncodeContext& ctx) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    BeginSymbol(r, Byte(167), Byte(172));
    if (ctx.CheckOn()) {
      // Characters 192 to 223 carry the control characters 0 to 31, so a code above 127
      // counts 192 less (negative for 128 to 191).
      long long sum = 0;
      for (char c : t) sum += Code(c) <= 127 ? Code(c) : Code(c) - 192;
      long long k = sum % 127;  // takes the sign of the sum
      if (k > 0) k = 127 - k;
      if (k < 32) k += 192;
      r.CheckDigits.assign(1, Chr(static_cast<int>(k)));
    }
    WriteFramedText(r, t);
  });
}

}  // namespace tagwright
