#include "barcode/BarSymbol.h"

#include "barcode/Symbologies.h"

namespace tagwright {

int BarSymbol::Modules() const noexcept {
  int total = 0;
  for (const BarElement& e : elements) total += e.modules;
  return total;
}

void BarSymbol::Clear() {
  elements.clear();
  readable.clear();
  quietLeft = quietRight = 0;
  heightModulated = false;
  addOnModule = -1;
}

bool MakeBarSymbol(std::string_view symbology, std::string_view fontText, BarSymbol& out) {
  out.Clear();
  const Symbology* s = FindSymbology(symbology);
  if (s == nullptr || !s->bars(fontText, s->argument, out)) {
    out.Clear();
    return false;
  }
  return true;
}

std::string ModuleString(const BarSymbol& symbol) {
  std::string modules;
  modules.reserve(static_cast<std::size_t>(symbol.Modules()));
  for (const BarElement& e : symbol.elements) modules.append(e.modules, e.dark ? '1' : '0');
  return modules;
}

}  // namespace tagwright
