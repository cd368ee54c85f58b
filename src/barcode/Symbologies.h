#pragma once
// The 28 symbologies that the symbology box offers, in its order, each with its encoder, the
// encoder's argument, and the bar builder that draws its barcode-font text. The window's list,
// the pipeline, the bar drawing and the command-line tool read this.
#include <span>
#include <string_view>

#include "barcode/BarSymbol.h"
#include "barcode/EncodeContext.h"

namespace tagwright {

struct Symbology {
  std::string_view name;
  void (*encode)(EncodeContext&, int argument);
  int argument;
  bool (*bars)(std::string_view fontText, int argument, BarSymbol& out);
};

std::span<const Symbology> Symbologies() noexcept;

// The row whose name equals the text exactly (case-sensitive), or nothing.
const Symbology* FindSymbology(std::string_view name) noexcept;

}  // namespace tagwright
