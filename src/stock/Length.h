#pragma once
// A length on a label sheet, held exactly. Stock is measured in points, inches, picas,
// millimetres or centimetres with decimals, the grid in whole twips (1/1440 inch), so a length
// is a whole number of 1/127,000,000,000 twip: any length given with up to nine decimals in
// any of those units is exact, and rounding it to twips gives what the stock's figures say,
// halves included.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

class Length {
 public:
  static constexpr std::int64_t kPerTwip = 127'000'000'000;

  constexpr Length() = default;
  static constexpr Length FromTwips(std::int64_t twips) { return Length(twips * kPerTwip); }
  static constexpr Length FromUnits(std::int64_t units) { return Length(units); }
  // A length measured in millimetres (a printer's margins), to the micrometre.
  static Length FromMillimetres(double mm);

  constexpr std::int64_t Units() const { return units_; }
  // Whole twips, halves to the even one.
  std::int64_t RoundedTwips() const;
  double Twips() const { return static_cast<double>(units_) / static_cast<double>(kPerTwip); }
  double Millimetres() const { return Twips() * 25.4 / 1440.0; }

  friend constexpr Length operator+(Length a, Length b) { return Length(a.units_ + b.units_); }
  friend constexpr Length operator-(Length a, Length b) { return Length(a.units_ - b.units_); }
  friend constexpr Length operator*(std::int64_t n, Length a) { return Length(n * a.units_); }
  friend constexpr auto operator<=>(Length, Length) = default;

 private:
  constexpr explicit Length(std::int64_t units) : units_(units) {}
  std::int64_t units_ = 0;
};

// A length as stock templates write it: a decimal number ("21.2", ".5", "3.9e-16") with an
// optional unit pt, in, pc, mm or cm (points without one), blanks allowed around both. Text
// with a unit and no number, or nothing at all, is 0, as the stock data uses it. Nothing for
// anything else, or for a length beyond about 50,000 inches.
std::optional<Length> ParseLength(std::string_view text);

// Exact twips as the catalogue writes them: "3628", "-5", "36000/127". Nothing for other text.
std::optional<Length> ParseTwipsFraction(std::string_view text);

// The length for a template file: in points where that is exact in at most nine decimals
// ("21.2pt"), else in millimetres ("63.5mm"), else in points to the nearest billionth.
std::string FormatLength(Length length);

}  // namespace tagwright
