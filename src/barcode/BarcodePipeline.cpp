#include "barcode/BarcodePipeline.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "barcode/EncodeContext.h"
#include "common/Cp1252.h"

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

void BarcodePipeline::SetSymbology(std::string_view text) {
  symbologyName_.assign(text);
  symbology_ = FindSymbology(symbologyName_);
}

std::string RefusalWords(std::string_view modifiedText) {
  std::string words(modifiedText);
  std::replace(words.begin(), words.end(), '\x9f', ' ');
  return words;
}

std::string WhyNotPrintable(const BarcodePipeline& run, const BarcodeOutcome& outcome) {
  const auto quoted = [](std::string_view text) { return "\"" + ShownText(Cp1252ToUtf8(text)) + "\""; };
  switch (outcome.kind) {
    case BarcodeOutcome::Kind::NoSymbology:
      return "the symbology " + quoted(run.Symbology()) + " is none of the window's list";
    case BarcodeOutcome::Kind::Refused:
      return Cp1252ToUtf8(run.Symbology()) + " refuses the barcode " + quoted(run.BarcodeText()) + ": " +
             Cp1252ToUtf8(RefusalWords(run.ModifiedText()));
    case BarcodeOutcome::Kind::Stopped:
    case BarcodeOutcome::Kind::Encoded: break;
  }
  if (outcome.typingErrors > 0)
    return "the barcode " + quoted(run.BarcodeText()) + " gives a \"" + std::string(kTypingErrorTitle) + "\" under " +
           Cp1252ToUtf8(run.Symbology());
  return {};
}

BarcodeOutcome BarcodePipeline::RefreshBarcode() {
  BarcodeOutcome outcome;
  try {
    result_.AltText.clear();
    if (symbology_ == nullptr) return outcome;
    outcome.kind = BarcodeOutcome::Kind::Stopped;
    EncodeContext ctx{text_, checkDigit_, result_, outcome.typingErrors, scratch_};
    symbology_->encode(ctx, symbology_->argument);

    SubstituteBlanks(result_.CheckDigits);
    SubstituteBlanks(result_.BarcodeOut);
    AnnotateBlanks(result_.AltText);
    WriteReadouts();
    modified_.assign(result_.BarcodeOut);
    outcome.kind = ctx.refused ? BarcodeOutcome::Kind::Refused : BarcodeOutcome::Kind::Encoded;
  } catch (const std::exception&) {
    ++outcome.typingErrors;
  }
  return outcome;
}

void BarcodePipeline::WriteReadouts() {
  const BarcodeResult& r = result_;
  if (r.CheckDigits.empty()) {
    checkReadout_.clear();
  } else {
    WriteCodeReadout(checkReadout_, r.CheckDigits);
  }

  if (r.StopChar.empty()) throw EncodeFailure("no stop character");
  stopReadout_.assign(r.StopChar);
  AppendCode(stopReadout_, " CHR$(", r.StopChar[0]);
  stopReadout_.push_back(')');

  WriteCodeReadout(startReadout_, r.StartChar);

  if (r.AltText.size() >= 3) {
    annotated_.assign(r.AltText);
    return;
  }
  // The annotated form of the barcode text: the font's high characters written as Chr$(code).
  annotated_.clear();
  for (char c : r.BarcodeOut) {
    if (Code(c) >= 127 && Code(c) <= 223) {
      AppendCode(annotated_, "Chr$(", c);
      annotated_.push_back(')');
    } else {
      annotated_.push_back(c);
    }
  }
}

}  // namespace tagwright
