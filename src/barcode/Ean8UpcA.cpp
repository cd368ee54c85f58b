#include "barcode/EanCheck.h"
#include "barcode/EanScheme.h"
#include "barcode/Encoders.h"

namespace tagwright {
namespace {

// The steps that EAN-8 and UPC-A share: the body of data and check digit (or the typed check
// digit taken as it stands), the length test, and the text from the start guard to the end
// guard with the left half in number set A. Gives false when the length was refused.
bool BuildGuardedText(EncodeContext& ctx, EanKind kind, std::size_t addOn) {
  using namespace ean;
  BarcodeResult& r = ctx.result;
  const std::string_view t = ctx.text;
  const std::size_t dataLength = EanDataLength(kind);
  const std::size_t half = (dataLength + 1) / 2;
  r.StartChar.assign(1, '[');
  r.StopChar.assign(1, ']');

  std::string& body = ctx.scratch;
  std::size_t expected = dataLength + addOn;
  if (ctx.CheckOn()) {
    r.CheckDigits.assign(1, EanCheckDigit(kind, t));
    body.assign(Left(t, dataLength)).append(r.CheckDigits);
  } else {
    body.assign(Left(t, dataLength + 1));
    expected = dataLength + 1 + addOn;
  }
  if (t.size() != expected) {
    ctx.Refuse(kIncorrectNumberOfDigits);
    return false;
  }
  for (std::size_t i = 0; i < half; ++i) body[i] = Shift(body[i], kSetA);
  r.AltText.assign(1, '[').append(body, 0, half).append(1, '/').append(body, half, half).append(1, ']');
  return true;
}

}  // namespace

void EncodeEan8(EncodeContext& ctx, int addOnLength) {
  using namespace ean;
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::size_t addOn = addOnLength > 0 ? static_cast<std::size_t>(addOnLength) : 0;
    if (!BuildGuardedText(ctx, EanKind::Ean8, addOn)) return;
    r.BarcodeOut.assign(1, '<').append(r.AltText);
    FinishEanText(ctx, addOnLength, true);
  });
}

void EncodeUpcA(EncodeContext& ctx, int addOnLength) {
  using namespace ean;
  BarcodeResult& r = ctx.result;
  RunGuarded(ctx, [&] {
    const std::size_t addOn = addOnLength > 0 ? static_cast<std::size_t>(addOnLength) : 0;
    if (!BuildGuardedText(ctx, EanKind::UpcA, addOn)) return;
    // AltText is "[" + 6 left + "/" + 6 right + "]": the outermost digits are raised by 128,
    // and the last digit's value picks the trailing character.
    const std::string_view alt = r.AltText;
    const char first = Chr(Code(alt[1]) + 128);
    const char last = Chr(Code(alt[13]) + 128);
    std::string& out = ctx.scratch;
    out.assign(1, Byte(161)).append(1, '[').append(1, first).append(alt.substr(2, 5)).append(1, '/');
    out.append(alt.substr(8, 5)).append(1, last).append(1, ']').append(1, Byte(161 + DigitValue(alt[13])));
    r.BarcodeOut.assign(out);
    FinishEanText(ctx, addOnLength, false);
  });
}

}  // namespace tagwright
