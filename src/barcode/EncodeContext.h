#pragma once
// What an encoder sees of the main window: the barcode text, the check option, the shared
// result record and a count of the "Barcode Typing Error" boxes it raises. Helpers for the
// encoders' common steps.
#include <stdexcept>
#include <string>
#include <string_view>

#include "barcode/BarcodeResult.h"
#include "common/Bytes.h"

namespace tagwright {

// Thrown by an encoder step that cannot go on (a character code out of range, an overflow);
// the encoder that owns the step catches it and reports a typing error.
class EncodeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EncodeContext {
  std::string_view text;  // the barcode text, as typed or scanned
  int CheckDigit = 1;     // 0 clear, 1 ticked, 2 greyed
  BarcodeResult& result;
  int& typingErrors;     // "Barcode Typing Error" boxes raised, for the window to show
  std::string& scratch;  // working text, reused from run to run
  // The encoder refused the text: its barcode-font text is the refusal's words.
  mutable bool refused = false;

  bool CheckOn() const noexcept { return CheckDigit != 0; }
  void ReportTypingError() const noexcept { ++typingErrors; }
  // Refuses the text, in these words ("Error in code", "Incorrect number of digits").
  void Refuse(std::string_view why) const {
    result.BarcodeOut.assign(why);
    refused = true;
  }
};

// The character of a code; a code outside 0 to 255 is a failure, as in the font's character set.
inline char Chr(int code) {
  if (code < 0 || code > 255) throw EncodeFailure("character code out of range");
  return Byte(code);
}

// Runs an encoder's steps, turning any failure into a typing error; fields written
// before the failing step keep their new values.
template <class Steps>
void RunGuarded(const EncodeContext& ctx, Steps&& steps) {
  try {
    steps();
  } catch (const std::exception&) {
    ctx.ReportTypingError();
  }
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
// A digit counts its value; any other character counts 0.
constexpr int DigitValue(char c) noexcept { return IsDigit(c) ? c - '0' : 0; }

// The GS1 modulo-10 check digit over a field of `width` places holding `data` from the left
// (places past the end of the data count 0): weight 3 on the rightmost place, then 1 and 3
// alternating leftwards. Interleaved 2 of 5 uses the same digit.
constexpr char Gs1CheckDigit(std::string_view data, std::size_t width) noexcept {
  long long sum = 0;
  for (std::size_t i = 0; i < data.size() && i < width; ++i)
    sum += DigitValue(data[i]) * ((width - 1 - i) % 2 == 0 ? 3 : 1);
  const long long r = sum % 10;
  return static_cast<char>('0' + (r == 0 ? 0 : 10 - r));
}

// Every encoder writes its framing characters first and starts without check characters.
inline void BeginSymbol(BarcodeResult& r, char start, char stop) {
  r.StartChar.assign(1, start);
  r.StopChar.assign(1, stop);
  r.CheckDigits.clear();
}

// The usual layout of the barcode text: start, the typed text, the check characters, stop.
inline void WriteFramedText(BarcodeResult& r, std::string_view text) {
  r.BarcodeOut.assign(r.StartChar).append(text).append(r.CheckDigits).append(r.StopChar);
}

// The refusal texts.
inline constexpr std::string_view kErrorInCode = "Error in code";
inline constexpr std::string_view kIncorrectNumberOfDigits = "Incorrect number of digits";

// The first n characters of a text, or the last n: the whole text where it is shorter.
inline std::string_view Left(std::string_view s, std::size_t n) { return s.substr(0, n); }
inline std::string_view Right(std::string_view s, std::size_t n) { return n >= s.size() ? s : s.substr(s.size() - n); }

}  // namespace tagwright
