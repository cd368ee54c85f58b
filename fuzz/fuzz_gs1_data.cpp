// GS1 data on any text, as an element string and as a Digital Link (a scanned or pasted link
// may hold anything). Data that is accepted must read back unchanged: its text under the
// symbol as an element string, and its Digital Link, where it makes one, as the same AIs.
//
// Input: the first byte picks the reading (even: element string, odd: Digital Link), the rest
// is the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gs1/DigitalLink.h"
#include "gs1/ElementString.h"

using namespace tagwright;
using namespace tagwright::gs1;

namespace {

std::vector<Element> Sorted(std::vector<Element> elements) {
  std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) { return a.ai < b.ai; });
  return elements;
}

// The text under the symbol typed again; a "(" in a value is typed "\(".
std::string Retyped(const Gs1Data& data) {
  std::string text;
  for (const Element& e : data.elements) {
    text += "(" + e.ai + ")";
    for (char c : e.value) text += c == '(' ? std::string("\\(") : std::string(1, c);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  Gs1Data data;
  const MaybeProblem problem = bytes[0] % 2 == 0 ? ReadElementString(text, data) : ReadDigitalLink(text, data);
  if (problem) {
    if (problem->text.empty()) std::abort();
    return 0;
  }
  Gs1Data again;
  if (ReadElementString(Retyped(data), again) || again.elements != data.elements) std::abort();
  std::string uri;
  if (!MakeDigitalLink(data, uri)) {
    Gs1Data linked;
    if (ReadDigitalLink(uri, linked) || Sorted(linked.elements) != Sorted(data.elements)) std::abort();
  }
  (void)data.Carried();
  return 0;
}
