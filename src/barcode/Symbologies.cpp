#include "barcode/Symbologies.h"

#include <array>

#include "barcode/Encoders.h"

namespace tagwright {
namespace {

// The encoders that take no argument sit in the table behind this adapter.
template <void (*Encode)(EncodeContext&)>
void WithoutArgument(EncodeContext& ctx, int) {
  Encode(ctx);
}

constexpr std::array<Symbology, 28> kSymbologies = {{
    {"Code 39", &EncodeCode39, 0},
    {"Extended Code 39", &EncodeCode39, 1},
    {"Code 93", &EncodeCode93, 0},
    {"Extended Code 93", &EncodeCode93, 1},
    {"Royal Mail", &EncodeRoyalMail, 1},
    {"Code 11", &WithoutArgument<&EncodeCode11>, 0},
    {"MSI/Plessey", &EncodeMsiPlessey, 0},
    {"PostNet", &WithoutArgument<&EncodePostNet>, 0},
    {"Code 128 - type A", &EncodeCode128, 0},
    {"Code 128 - type B", &EncodeCode128, 1},
    {"Code 128 - type C", &EncodeCode128, 2},
    {"EAN 128 - type A", &EncodeCode128, 3},
    {"EAN 128 - type B", &EncodeCode128, 4},
    {"EAN 128 - type C", &EncodeCode128, 5},
    {"Interleaved 2 of 5", &WithoutArgument<&EncodeInterleaved2of5>, 0},
    {"Telepen ASCII", &WithoutArgument<&EncodeTelepen>, 0},
    {"EAN-13", &EncodeEan13, 0},
    {"EAN+2", &EncodeEan13, 2},
    {"EAN+5", &EncodeEan13, 5},
    {"EAN-8", &EncodeEan8, 0},
    {"EAN8+2", &EncodeEan8, 2},
    {"EAN8+5", &EncodeEan8, 5},
    {"UPC-A", &EncodeUpcA, 0},
    {"UPCA+2", &EncodeUpcA, 2},
    {"UPCA+5", &EncodeUpcA, 5},
    {"UPC-E", &EncodeUpcE, 0},
    {"UPCE+2", &EncodeUpcE, 2},
    {"UPCE+5", &EncodeUpcE, 5},
}};

}  // namespace

std::span<const Symbology> Symbologies() noexcept { return kSymbologies; }

const Symbology* FindSymbology(std::string_view name) noexcept {
  for (const Symbology& s : kSymbologies)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace tagwright
