#include "barcode/Encoders.h"

namespace tagwright {
namespace {

// Royal Mail's value of a character: "0" to "9" are 0 to 9, "A" to "Z" 10 to 35; else -1.
constexpr int RoyalMailValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

constexpr char RoyalMailChar(int value) noexcept {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

}  // namespace

void EncodePostNet(EncodeContext& ctx) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    BeginSymbol(r, '(', ')');
    long long sum = 0;
    for (char c : t) {
      if (!IsDigit(c)) {
        ctx.Refuse(kErrorInCode);
        return;
      }
      sum += c - '0';
    }
    // Always added: PostNet carries its check digit whatever the option says.
    r.CheckDigits.assign(1, static_cast<char>('0' + (10 - sum % 10) % 10));
    WriteFramedText(r, t);
  });
}

void EncodeRoyalMail(EncodeContext& ctx, int) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    BeginSymbol(r, '(', ')');
    // In the six-by-six table a character counts row + 1 and column + 1, but row 5 and
    // column 5 count 0.
    long long top = 0;
    long long bottom = 0;
    for (char c : t) {
      if (c == ' ') continue;  // passed over, but kept in the text
      const int v = RoyalMailValue(c);
      if (v < 0) {
        ctx.Refuse(kErrorInCode);
        return;
      }
      const int row = v / 6;
      const int column = v % 6;
      top += row == 5 ? 0 : row + 1;
      bottom += column == 5 ? 0 : column + 1;
    }
    if (ctx.CheckOn()) {
      const int t6 = top % 6 == 0 ? 6 : static_cast<int>(top % 6);
      const int b6 = bottom % 6 == 0 ? 6 : static_cast<int>(bottom % 6);
      r.CheckDigits.assign(1, RoyalMailChar(6 * (t6 - 1) + (b6 - 1)));
    }
    WriteFramedText(r, t);
  });
}

}  // namespace tagwright
