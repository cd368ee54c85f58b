#include "barcode/Encoders.h"

namespace tagwright {
namespace {

constexpr int Code11Value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  return c == '-' ? 10 : -1;
}

constexpr char Code11Char(long long value) noexcept { return value == 10 ? '-' : static_cast<char>('0' + value); }

// The weighted sum over a text from its last character, the weights starting at firstWeight
// and going back to 1 after maxWeight; -1 when a character has no value.
long long WeightedSum(std::string_view text, int firstWeight, int maxWeight) noexcept {
  long long sum = 0;
  int weight = firstWeight;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const int v = Code11Value(*it);
    if (v < 0) return -1;
    sum += static_cast<long long>(v) * weight;
    weight = weight == maxWeight ? 1 : weight + 1;
  }
  return sum;
}

}  // namespace

void EncodeCode11(EncodeContext& ctx) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    BeginSymbol(r, '(', ')');

    // With the option off the text is not examined at all.
    if (ctx.CheckOn()) {
      const long long sumC = WeightedSum(t, 1, 10);
      if (sumC < 0) {
        ctx.Refuse(kErrorInCode);
        return;
      }
      const long long c = sumC % 11;
      r.CheckDigits.assign(1, Code11Char(c));
      if (t.size() > 10) {
        // K covers the text followed by C, which takes weight 1.
        const long long k = (c + WeightedSum(t, 2, 9)) % 11;
        r.CheckDigits.push_back(Code11Char(k));
      }
    }
    WriteFramedText(r, t);
  });
}

}  // namespace tagwright
