#include "barcode/Encoders.h"
#include "common/NumberReading.h"

namespace tagwright {
namespace {

constexpr int kFnc1Char = 134;   // FNC1 (value 102) where it enters the check sum
constexpr int kCodeBChar = 132;  // CODE B (value 100), ahead of an odd digit left over in set C

struct Start {
  int startChar;
  int value;
};
constexpr Start kStarts[3] = {{168, 103}, {169, 104}, {170, 105}};  // START A, B, C

// The symbol value of a barcode-text character, or -1 for a character that carries none.
constexpr int SymbolValue(int code) noexcept {
  if (code <= 31) return code + 64;  // the set A control characters
  if (code <= 138) return code - 32;
  if (code >= 161 && code <= 170) return code - 65;
  return -1;
}

}  // namespace

void EncodeCode128(EncodeContext& ctx, int variant) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view text = ctx.text;
    if (variant < 0 || variant > 5) throw EncodeFailure("no such Code 128 variant");
    const Start start = kStarts[variant % 3];
    const bool ean = variant >= 3;
    const bool setC = variant % 3 == 2;
    r.StartChar.assign(1, Byte(start.startChar));
    if (ean) r.StartChar.push_back(Byte(167));
    r.StopChar.assign(1, Byte(172));

    // W, the working text: in set C each pair of characters becomes the one character of its
    // value, and an odd last character follows CODE B as it stands. Pairs are not tested for
    // digits: they are read as numbers.
    std::string& w = ctx.scratch;
    if (setC) {
      w.clear();
      const std::size_t pairs = text.size() / 2;
      for (std::size_t i = 0; i < pairs; ++i)
        w.push_back(Chr(static_cast<int>(RoundHalfEven(LeadingNumber(text.substr(i * 2, 2)))) + 32));
      if (text.size() % 2 == 1) w.append(1, Byte(kCodeBChar)).append(1, text.back());
    } else {
      w.assign(text);
    }
    r.CheckDigits.clear();

    long long sum = start.value;
    long long position = 1;
    if (ean) sum += SymbolValue(kFnc1Char) * position++;
    for (char c : w) {
      const int v = SymbolValue(Code(c));
      if (v < 0) {
        ctx.Refuse(kErrorInCode);
        return;
      }
      sum += v * position++;
    }
    r.CheckDigits.assign(1, Byte(static_cast<int>(sum % 103) + 32));

    r.BarcodeOut.assign(r.StartChar).append(w).append(r.CheckDigits).append(r.StopChar);
    // Values 95 to 97 are built as characters 127 to 129, which the font carries as 223, 161, 162.
    for (char& c : r.BarcodeOut) {
      switch (Code(c)) {
        case 127: c = Byte(223); break;
        case 128: c = Byte(161); break;
        case 129: c = Byte(162); break;
        default: break;
      }
    }
  });
}

}  // namespace tagwright
