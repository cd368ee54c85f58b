#include <cstdint>
#include <string>

#include "barcode/Encoders.h"
#include "barcode/FullAscii.h"

namespace tagwright {
namespace {

// Check characters by value; the final "*" is never chosen as a check character.
constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

}  // namespace

std::string ExpandCode39FullAscii(std::string_view text) { return ExpandFullAscii(text, Code39FullAsciiPair); }

void EncodeCode39(EncodeContext& ctx, int extended) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    const bool full = extended == 1;
    BeginSymbol(r, full ? Byte(167) : '(', full ? Byte(172) : ')');

    std::int64_t sum = 0;
    for (char c : t) {
      if (full) {
        for (char s : Code39FullAsciiPair(Code(c))) sum += Code39CharValue(Code(s));
        continue;
      }
      const int v = Code39CharValue(Code(c));
      if (v < 0) {
        ctx.Refuse(kErrorInCode);
        return;
      }
      sum += v;
    }

    if (ctx.CheckOn()) {
      // The check is worked out in 16-bit integers: the whole quotient times 43 must fit.
      const std::int64_t product = (sum / 43) * 43;
      if (product > INT16_MAX) throw EncodeFailure("check sum overflow");
      r.CheckDigits.assign(1, kCode39Chars[static_cast<std::size_t>(sum - product)]);
    }

    WriteFramedText(r, t);
  });
}

}  // namespace tagwright
