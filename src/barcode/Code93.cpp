#include <string>

#include "barcode/Code93Check.h"
#include "barcode/Encoders.h"
#include "barcode/FullAscii.h"

namespace tagwright {
namespace {

// Check characters by value: the 43 data characters, then the four shifts as the font's 168 to 171.
constexpr char kCheckChars[47] = {'0', '1', '2', '3', '4', '5', '6', '7',       '8',       '9',       'A',      'B',
                                  'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',       'K',       'L',       'M',      'N',
                                  'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',       'W',       'X',       'Y',      'Z',
                                  '-', '.', ' ', '$', '/', '+', '%', Byte(168), Byte(169), Byte(170), Byte(171)};

}  // namespace

std::string ExpandCode93FullAscii(std::string_view text) { return ExpandFullAscii(text, Code93FullAsciiPair); }

void EncodeCode93(EncodeContext& ctx, int extended) {
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::string_view t = ctx.text;
    const bool full = extended == 1;
    BeginSymbol(r, Byte(167), Byte(172));

    // The weights count from the right, so the text is walked from its last character;
    // the extended variant walks each character's pair backwards too.
    Code93Checks checks;
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
      if (full) {
        const std::string_view pair = Code93FullAsciiPair(Code(*it));
        for (auto p = pair.rbegin(); p != pair.rend(); ++p) checks.Add(Code93Value(Code(*p)));
        continue;
      }
      const int v = Code93Value(Code(*it));
      if (v < 0) {
        // Any refused character refuses the text, wherever it stands.
        ctx.Refuse(kErrorInCode);
        return;
      }
      checks.Add(v);
    }

    if (ctx.CheckOn()) {
      r.CheckDigits.assign(1, kCheckChars[checks.C()]).push_back(kCheckChars[checks.K()]);
    }
    WriteFramedText(r, t);
  });
}

}  // namespace tagwright
