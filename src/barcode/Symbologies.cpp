#include "barcode/Symbologies.h"

#include <array>
#include <cstdint>

#include "barcode/Encoders.h"
#include "barcode/bars/BarBuilders.h"
#include "common/NameTable.h"

namespace tagwright {
namespace {

// The encoders that take no argument sit in the table behind this adapter.
template <void (*Encode)(EncodeContext&)>
void WithoutArgument(EncodeContext& ctx, int) {
  Encode(ctx);
}

constexpr std::array<Symbology, 28> kSymbologies = {{
    {"Code 39", &EncodeCode39, 0, &Code39Bars},
    {"Extended Code 39", &EncodeCode39, 1, &Code39Bars},
    {"Code 93", &EncodeCode93, 0, &Code93Bars},
    {"Extended Code 93", &EncodeCode93, 1, &Code93Bars},
    {"Royal Mail", &EncodeRoyalMail, 1, &RoyalMailBars},
    {"Code 11", &WithoutArgument<&EncodeCode11>, 0, &Code11Bars},
    {"MSI/Plessey", &EncodeMsiPlessey, 0, &MsiPlesseyBars},
    {"PostNet", &WithoutArgument<&EncodePostNet>, 0, &PostNetBars},
    {"Code 128 - type A", &EncodeCode128, 0, &Code128Bars},
    {"Code 128 - type B", &EncodeCode128, 1, &Code128Bars},
    {"Code 128 - type C", &EncodeCode128, 2, &Code128Bars},
    {"EAN 128 - type A", &EncodeCode128, 3, &Code128Bars},
    {"EAN 128 - type B", &EncodeCode128, 4, &Code128Bars},
    {"EAN 128 - type C", &EncodeCode128, 5, &Code128Bars},
    {"Interleaved 2 of 5", &WithoutArgument<&EncodeInterleaved2of5>, 0, &Interleaved2of5Bars},
    {"Telepen ASCII", &WithoutArgument<&EncodeTelepen>, 0, &TelepenBars},
    {"EAN-13", &EncodeEan13, 0, &Ean13Bars},
    {"EAN+2", &EncodeEan13, 2, &Ean13Bars},
    {"EAN+5", &EncodeEan13, 5, &Ean13Bars},
    {"EAN-8", &EncodeEan8, 0, &Ean8Bars},
    {"EAN8+2", &EncodeEan8, 2, &Ean8Bars},
    {"EAN8+5", &EncodeEan8, 5, &Ean8Bars},
    {"UPC-A", &EncodeUpcA, 0, &UpcABars},
    {"UPCA+2", &EncodeUpcA, 2, &UpcABars},
    {"UPCA+5", &EncodeUpcA, 5, &UpcABars},
    {"UPC-E", &EncodeUpcE, 0, &UpcEBars},
    {"UPCE+2", &EncodeUpcE, 2, &UpcEBars},
    {"UPCE+5", &EncodeUpcE, 5, &UpcEBars},
}};

}  // namespace

std::span<const Symbology> Symbologies() noexcept { return kSymbologies; }

namespace {

// Every barcode drawn looks its symbology up by name.
constexpr std::string_view NameOf(std::size_t i) noexcept { return kSymbologies[i].name; }
constexpr auto kSlotTable = HashNames<64>(kSymbologies.size(), NameOf);

}  // namespace

const Symbology* FindSymbology(std::string_view name) noexcept {
  const int i = FindName(kSlotTable, name, NameOf);
  return i < 0 ? nullptr : &kSymbologies[static_cast<std::size_t>(i)];
}

}  // namespace tagwright
