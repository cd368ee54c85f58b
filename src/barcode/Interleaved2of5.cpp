#include "barcode/Encoders.h"

namespace tagwright {
namespace {

// The font's character for a pair of digits 00 to 99.
constexpr char PairChar(int pair) noexcept {
  if (pair < 32) return Byte(pair + 192);
  return Byte(pair);  // 32 is the blank, which the pipeline turns into character 159
}

}  // namespace

void EncodeInterleaved2of5(EncodeContext& ctx) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    BeginSymbol(r, Byte(167), Byte(172));
    for (char c : t) {
      if (!IsDigit(c)) {
        ctx.Refuse(kErrorInCode);
        return;
      }
    }

    // D gets a leading zero where needed so that, with the check digit if any, it pairs up.
    std::string& d = ctx.scratch;
    const bool oddLength = t.size() % 2 == 1;
    d.clear();
    if (ctx.CheckOn() != oddLength) d.push_back('0');
    d.append(t);
    if (ctx.CheckOn()) {
      const char check = Gs1CheckDigit(d, d.size());
      r.CheckDigits.assign(1, check);
      d.push_back(check);
    }

    r.BarcodeOut.assign(r.StartChar);
    for (std::size_t i = 0; i + 1 < d.size(); i += 2)
      r.BarcodeOut.push_back(PairChar((d[i] - '0') * 10 + (d[i + 1] - '0')));
    r.BarcodeOut.append(r.StopChar);
  });
}

}  // namespace tagwright
