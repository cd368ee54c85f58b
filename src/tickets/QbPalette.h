#pragma once
// The 16 colours that a line's colour number (0 to 15) names, as the old QB colour numbers did.
#include <array>
#include <cstdint>

namespace tagwright {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kQbColorCount = 16;

// 0 black, 1 blue, ... 7 white (a light grey), 8 grey, ... 15 bright white.
const std::array<Rgb, kQbColorCount>& QbPalette() noexcept;

// The colour of a number already checked to lie from 0 to 15.
inline Rgb QbColor(int number) noexcept { return QbPalette()[static_cast<std::size_t>(number)]; }

}  // namespace tagwright
