#include "gs1/Gs1Data.h"

#include "gs1/SyntaxDictionary.h"

namespace tagwright::gs1 {

std::string Gs1Data::Carried() const {
  std::string carried;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& element = elements[i];
    carried += element.ai;
    carried += element.value;
    const AiRule* rule = Dictionary().Find(element.ai);
    if (i + 1 < elements.size() && !(rule && rule->predefinedLength)) carried += kGroupSeparator;
  }
  return carried;
}

std::string Gs1Data::Hri() const {
  std::string hri;
  for (const Element& element : elements) hri += "(" + element.ai + ")" + element.value;
  return hri;
}

}  // namespace tagwright::gs1
