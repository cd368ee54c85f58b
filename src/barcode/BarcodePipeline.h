#pragma once
// The main window's barcode controls and the run that turns the barcode text into font text.
// The window binds its controls to this object; the command-line tool and the tests drive it
// directly.
#include <string>
#include <string_view>

#include "barcode/BarcodeResult.h"
#include "barcode/Symbologies.h"

namespace tagwright {

// Every blank becomes character 159, so that no blank reaches the barcode font.
void SubstituteBlanks(std::string& text);
// Every blank becomes the nine characters "Chr$(159)".
void AnnotateBlanks(std::string& text);
// The box that a typing error raises.
inline constexpr std::string_view kTypingErrorTitle = "Barcode Typing Error";
inline constexpr std::string_view kTypingErrorText = "Invalid barcode. Please retry or change Type.";

// An encoder's refusal as words to read: its characters 159 blanks again.
std::string RefusalWords(std::string_view modifiedText);

// What one run came to; the window decides from it what to show and repaint.
struct BarcodeOutcome {
  enum class Kind {
    Encoded,      // the boxes hold a barcode
    Refused,      // the boxes hold the encoder's refusal text ("Error in code", ...)
    Stopped,      // a typing error stopped the run before the boxes were written
    NoSymbology,  // the symbology box names no symbology: nothing ran
  };
  Kind kind = Kind::NoSymbology;
  // "Barcode Typing Error" boxes the run raised, in order; an encoder may raise them and
  // still write its boxes.
  int typingErrors = 0;

  // The boxes were written, so the window shows the new barcode.
  bool Written() const noexcept { return kind == Kind::Encoded || kind == Kind::Refused; }
  // Neither a typing error nor a refusal: what the command line counts as success.
  bool Clean() const noexcept { return kind == Kind::Encoded && typingErrors == 0; }
};

class BarcodePipeline;
// Why the barcode of a run cannot be printed, in words of UTF-8 ("the symbology "X" is none of
// the window's list", "EAN-13 refuses the barcode "ABC": Incorrect number of digits"); empty
// where it can. An item's import and a run that prints items say it alike.
std::string WhyNotPrintable(const BarcodePipeline& run, const BarcodeOutcome& outcome);

class BarcodePipeline {
 public:
  // Inputs: the barcode text (Windows-1252), the symbology's name and the "Include
  // check-digits" value. Setting one runs nothing: RefreshBarcode does.
  void SetBarcodeText(std::string_view text) { text_.assign(text); }
  void SetSymbology(std::string_view text);
  void SetCheckDigit(int value) { checkDigit_ = value; }
  const std::string& BarcodeText() const noexcept { return text_; }
  const std::string& Symbology() const noexcept { return symbologyName_; }
  int CheckDigit() const noexcept { return checkDigit_; }

  BarcodeOutcome RefreshBarcode();

  const BarcodeResult& Result() const noexcept { return result_; }
  // The window's result boxes: the modified barcode text (the barcode-font text, blanks as
  // character 159) and the readouts of its check, stop and start characters and of the text
  // with the font's high characters annotated.
  const std::string& ModifiedText() const noexcept { return modified_; }
  const std::string& CheckDigitsReadout() const noexcept { return checkReadout_; }
  const std::string& StopReadout() const noexcept { return stopReadout_; }
  const std::string& StartReadout() const noexcept { return startReadout_; }
  const std::string& AnnotatedText() const noexcept { return annotated_; }

  // The window's loading empties the boxes that the first run filled, but the annotated text.
  void ClearBoxesAfterLoading() {
    startReadout_.clear();
    stopReadout_.clear();
    modified_.clear();
    checkReadout_.clear();
  }

 private:
  void WriteReadouts();

  std::string text_;
  std::string symbologyName_;
  const ::tagwright::Symbology* symbology_ = nullptr;
  int checkDigit_ = 1;
  BarcodeResult result_;
  std::string modified_, checkReadout_, stopReadout_, startReadout_, annotated_;
  std::string scratch_;
};

}  // namespace tagwright
