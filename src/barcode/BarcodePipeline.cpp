#include "barcode/BarcodePipeline.h"

#include <charconv>

namespace tagwright {
namespace {

constexpr char kBlank = ' ';
constexpr char kFontBlank = static_cast<char>(159);
constexpr std::string_view kAnnotatedBlank = "Chr$(159)";

void AppendCode(std::string& out, std::string_view prefix, char c) {
  char digits[4];
  const auto end = std::to_chars(digits, digits + sizeof digits, Code(c)).ptr;
  out.append(prefix).append(digits, end);
}

// The text, followed for each of its characters by " CHR$(code)".
void WriteCodeReadout(std::string& box, std::string_view text) {
  box.assign(text);
  for (char c : text) {
    AppendCode(box, " CHR$(", c);
    box.push_back(')');
  }
}

}  // namespace

void SubstituteBlanks(std::string& text) {
  for (char& c : text)
    if (c == kBlank) c = kFontBlank;
}

void AnnotateBlanks(std::string& text) {
  if (text.find(kBlank) == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 8 * 4);
  for (char c : text) {
    if (c == kBlank) {
      out.append(kAnnotatedBlank);
    } else {
      out.push_back(c);
    }
  }
  text.swap(out);
}

void BarcodePipeline::SetCtype(std::string_view text) {
  ctype_.assign(text);
  symbology_ = FindSymbology(ctype_);
}

void BarcodePipeline::RefreshBarcode() {
  try {
    result_.AltText.clear();
    if (symbology_ == nullptr) {
      if (hooks_.resetPointer) hooks_.resetPointer();
      return;
    }
    EncodeContext ctx{text1_, checkDigit_, result_, hooks_.typingError, scratch_};
    symbology_->encode(ctx, symbology_->argument);

    if (hooks_.showWindow) hooks_.showWindow();
    SubstituteBlanks(result_.CheckDigits);
    SubstituteBlanks(result_.BarcodeOut);
    AnnotateBlanks(result_.AltText);
    WriteReadouts();
    required_.assign(result_.BarcodeOut);
    if (hooks_.repaint) hooks_.repaint();
  } catch (const std::exception&) {
    if (hooks_.typingError) hooks_.typingError();
  }
}

void BarcodePipeline::WriteReadouts() {
  const BarcodeResult& r = result_;
  if (r.CheckDigits.empty()) {
    cdigit_.clear();
  } else {
    WriteCodeReadout(cdigit_, r.CheckDigits);
  }

  if (r.StopChar.empty()) throw EncodeFailure("no stop character");
  stopc_.assign(r.StopChar);
  AppendCode(stopc_, " CHR$(", r.StopChar[0]);
  stopc_.push_back(')');

  WriteCodeReadout(startc_, r.StartChar);

  if (r.AltText.size() >= 3) {
    alttext_.assign(r.AltText);
    return;
  }
  // The annotated form of the barcode text: the font's high characters written as Chr$(code).
  alttext_.clear();
  for (char c : r.BarcodeOut) {
    if (Code(c) >= 127 && Code(c) <= 223) {
      AppendCode(alttext_, "Chr$(", c);
      alttext_.push_back(')');
    } else {
      alttext_.push_back(c);
    }
  }
}

}  // namespace tagwright
