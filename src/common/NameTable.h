#pragma once
// Small open hash tables over the names of a constant table, built at compile time, for
// names looked up again and again (a symbology for every barcode drawn, a settings field for
// every value of every ticket): one hash and, as a rule, one comparison per look-up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tagwright {

constexpr std::size_t NameHash(std::string_view name) noexcept {
  std::size_t h = name.size();
  for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
  return h;
}

// The slots of a table of `count` names, nameOf(i) giving name i: each slot holds the number
// of a name, or -1. Slots must exceed count.
template <std::size_t Slots, class NameOf>
constexpr std::array<std::int16_t, Slots> HashNames(std::size_t count, NameOf nameOf) {
  static_assert(Slots < 32768);
  std::array<std::int16_t, Slots> slots{};
  slots.fill(-1);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = NameHash(nameOf(i)) % Slots;
    while (slots[at] >= 0) at = (at + 1) % Slots;
    slots[at] = static_cast<std::int16_t>(i);
  }
  return slots;
}

// The number of the first name put in that equals `name`, or -1.
template <std::size_t Slots, class NameOf>
constexpr int FindName(const std::array<std::int16_t, Slots>& slots, std::string_view name, NameOf nameOf) noexcept {
  for (std::size_t at = NameHash(name) % Slots; slots[at] >= 0; at = (at + 1) % Slots) {
    if (nameOf(static_cast<std::size_t>(slots[at])) == name) return slots[at];
  }
  return -1;
}

}  // namespace tagwright
