#pragma once
// The 28 symbologies that the symbology box offers, in its order, each with its encoder and
// the encoder's argument. The window's list, the pipeline and the command-line tool read this.
#include <span>
#include <string_view>

#include "barcode/EncodeContext.h"

namespace tagwright {

struct Symbology {
  std::string_view name;
  void (*encode)(EncodeContext&, int argument);
  int argument;
};

std::span<const Symbology> Symbologies() noexcept;

// The row whose name equals the text exactly (case-sensitive), or nothing.
const Symbology* FindSymbology(std::string_view name) noexcept;

}  // namespace tagwright
