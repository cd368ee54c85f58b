#include "barcode/Symbologies.h"

#include <array>
#include <cstdint>

#include "barcode/Encoders.h"
#include "barcode/bars/BarPatterns.h"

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

// Every barcode drawn looks its symbology up by name, so the names are hashed once into a
// small open table: one hash and, as a rule, one comparison per look-up.
constexpr std::size_t kSlots = 64;

constexpr std::size_t NameHash(std::string_view name) noexcept {
  std::size_t h = name.size();
  for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
  return h;
}

constexpr auto kSlotTable = [] {
  std::array<std::int8_t, kSlots> slots{};
  slots.fill(-1);
  for (std::size_t i = 0; i < kSymbologies.size(); ++i) {
    std::size_t at = NameHash(kSymbologies[i].name) % kSlots;
    while (slots[at] >= 0) at = (at + 1) % kSlots;
    slots[at] = static_cast<std::int8_t>(i);
  }
  return slots;
}();

}  // namespace

const Symbology* FindSymbology(std::string_view name) noexcept {
  for (std::size_t at = NameHash(name) % kSlots; kSlotTable[at] >= 0; at = (at + 1) % kSlots) {
    const Symbology& s = kSymbologies[static_cast<std::size_t>(kSlotTable[at])];
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace tagwright
