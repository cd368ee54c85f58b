#pragma once
// The main window's barcode controls and the run that turns the barcode text into font text.
// The window binds its controls to this object; the command-line tool and the tests drive it
// directly.
#include <functional>
#include <string>
#include <string_view>

#include "barcode/BarcodeResult.h"
#include "barcode/Symbologies.h"

namespace tagwright {

// Every blank becomes character 159, so that no blank reaches the barcode font.
void SubstituteBlanks(std::string& text);
// Every blank becomes the nine characters "Chr$(159)".
void AnnotateBlanks(std::string& text);

class BarcodePipeline {
 public:
  // What the run asks of its window. Any of them may be left empty.
  struct Hooks {
    std::function<void()> typingError;   // the "Barcode Typing Error" box
    std::function<void()> showWindow;    // make the main window visible
    std::function<void()> repaint;       // repaint the main window
    std::function<void()> resetPointer;  // mouse pointer back to the default arrow
  };

  BarcodePipeline() = default;
  explicit BarcodePipeline(Hooks hooks) : hooks_(std::move(hooks)) {}

  // Inputs, as the controls hold them. Setting one runs nothing: the window's change
  // events call RefreshBarcode.
  void SetText1(std::string_view text) { text1_.assign(text); }
  void SetCtype(std::string_view text);
  void SetCheckDigit(int value) { checkDigit_ = value; }
  const std::string& Text1() const noexcept { return text1_; }
  const std::string& Ctype() const noexcept { return ctype_; }
  int CheckDigit() const noexcept { return checkDigit_; }

  void RefreshBarcode();

  const BarcodeResult& Result() const noexcept { return result_; }
  // The output boxes.
  const std::string& Required() const noexcept { return required_; }
  const std::string& Cdigit() const noexcept { return cdigit_; }
  const std::string& Stopc() const noexcept { return stopc_; }
  const std::string& Startc() const noexcept { return startc_; }
  const std::string& Alttext() const noexcept { return alttext_; }

  // The window's loading empties the boxes that the first run filled, but alttext.
  void ClearBoxesAfterLoading() {
    startc_.clear();
    stopc_.clear();
    required_.clear();
    cdigit_.clear();
  }

  Hooks& GetHooks() noexcept { return hooks_; }

 private:
  void WriteReadouts();

  Hooks hooks_;
  std::string text1_;
  std::string ctype_;
  const Symbology* symbology_ = nullptr;
  int checkDigit_ = 1;
  BarcodeResult result_;
  std::string required_, cdigit_, stopc_, startc_, alttext_;
  std::string scratch_;
};

}  // namespace tagwright
