#include "matrix/CarriedData.h"

#include <algorithm>
#include <array>

namespace tagwright {
namespace {

// GS1's element strings of predefined length, by the first two digits of their application
// identifier: a value of one of these ends where its length says, so no separator follows it.
constexpr std::array<std::string_view, 22> kPredefinedLength = {
    "00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41",
};

constexpr char kGroupSeparator = '\x1d';

bool HasPredefinedLength(std::string_view ai) {
  return ai.size() >= 2 && std::ranges::find(kPredefinedLength, ai.substr(0, 2)) != kPredefinedLength.end();
}

CarriedTexts ElementStringTexts(std::string_view data) {
  CarriedTexts texts;
  bool separatorOwed = false;  // the element before has a value of no predefined length
  for (std::size_t at = 0; at < data.size();) {
    std::string_view ai;
    if (data[at] == '[') {
      const std::size_t close = data.find(']', at);
      if (close == std::string_view::npos) break;  // no element string: libzint refuses it
      ai = data.substr(at + 1, close - at - 1);
      at = close + 1;
    }
    const std::size_t next = std::min(data.find('[', at), data.size());
    const std::string_view value = data.substr(at, next - at);
    at = next;
    if (separatorOwed) texts.carried += kGroupSeparator;
    texts.carried.append(ai).append(value);
    if (!ai.empty()) texts.readable.append("(").append(ai).append(")");
    texts.readable.append(value);
    separatorOwed = !HasPredefinedLength(ai);
  }
  return texts;
}

}  // namespace

CarriedTexts TextsOf(const MatrixKindInfo& kind, std::string_view data) {
  if (kind.gs1) return ElementStringTexts(data);
  return {std::string(data), std::string(data)};
}

}  // namespace tagwright
