#include "stock/Length.h"

#include <cmath>

#include <cstdlib>
#include <limits>

namespace tagwright {
namespace {

// Wide enough for a numerator of 26 digits times Length::kPerTwip.
using Wide = unsigned __int128;

constexpr int kMostNumeratorDigits = 26;
constexpr int kMostDenominatorDigits = 38;

struct Fraction {
  Wide numerator = 0;
  Wide denominator = 1;
  bool negative = false;
};

Wide PowerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

int DigitCount(Wide n) {
  int digits = 0;
  for (; n > 0; n /= 10) ++digits;
  return digits;
}

// Twips as a fraction, to the nearest unit, halves to the even one.
std::optional<Length> FromFraction(const Fraction& f) {
  if (f.denominator == 0 || DigitCount(f.numerator) > kMostNumeratorDigits) return std::nullopt;
  const Wide scaled = f.numerator * static_cast<Wide>(Length::kPerTwip);
  Wide units = scaled / f.denominator;
  const Wide rest = scaled % f.denominator;
  if (2 * rest > f.denominator || (2 * rest == f.denominator && (units & 1) != 0)) ++units;
  if (units > static_cast<Wide>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  const auto magnitude = static_cast<std::int64_t>(units);
  return Length::FromUnits(f.negative ? -magnitude : magnitude);
}

// Reads decimal digits into n; gives how many, or -1 past `most`.
int ReadDigits(std::string_view text, std::size_t& i, Wide& n, int most) {
  int count = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Leading zeros add nothing and do not count against the limit.
    if (n == 0 && text[i] == '0') {
      ++count;
      continue;
    }
    if (DigitCount(n) >= most) return -1;
    n = n * 10 + static_cast<Wide>(text[i] - '0');
    ++count;
  }
  return count;
}

void SkipBlanks(std::string_view text, std::size_t& i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
}

struct Unit {
  std::string_view name;
  Wide twips;  // twips per unit: twips / per
  Wide per;
};
constexpr Unit kUnits[] = {
    {"pt", 20, 1}, {"in", 1440, 1}, {"pc", 240, 1}, {"mm", 7200, 127}, {"cm", 72000, 127},
};

}  // namespace

std::int64_t Length::RoundedTwips() const {
  const std::int64_t magnitude = units_ < 0 ? -units_ : units_;
  std::int64_t twips = magnitude / kPerTwip;
  const std::int64_t rest = magnitude % kPerTwip;
  if (2 * rest > kPerTwip || (2 * rest == kPerTwip && twips % 2 != 0)) ++twips;
  return units_ < 0 ? -twips : twips;
}

std::optional<Length> ParseLength(std::string_view text) {
  std::size_t i = 0;
  SkipBlanks(text, i);
  Fraction f;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) f.negative = text[i++] == '-';
  Wide mantissa = 0;
  const int whole = ReadDigits(text, i, mantissa, 18);
  int decimals = 0;
  if (whole < 0) return std::nullopt;
  const bool point = i < text.size() && text[i] == '.';
  if (point) {
    ++i;
    decimals = ReadDigits(text, i, mantissa, 18);
    if (decimals < 0) return std::nullopt;
  }
  const bool hasNumber = whole + decimals > 0;
  if (!hasNumber && (f.negative || point)) return std::nullopt;
  int exponent = 0;
  if (hasNumber && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    Wide e = 0;
    if (ReadDigits(text, i, e, 2) <= 0) return std::nullopt;
    exponent = negativeExponent ? -static_cast<int>(e) : static_cast<int>(e);
  }
  SkipBlanks(text, i);
  Unit unit = kUnits[0];
  if (i < text.size()) {
    bool known = false;
    for (const Unit& u : kUnits) {
      if (text.substr(i, 2) == u.name) {
        unit = u;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    i += 2;
    SkipBlanks(text, i);
    if (i != text.size()) return std::nullopt;
  }
  if (!hasNumber) return Length();

  const int scale = exponent - decimals;
  // Past these, the length is far beyond any sheet, or far below a unit.
  if (DigitCount(mantissa) + scale > 21 || -scale > kMostDenominatorDigits - 4) return std::nullopt;
  f.numerator = mantissa * unit.twips * (scale > 0 ? PowerOfTen(scale) : 1);
  f.denominator = unit.per * (scale < 0 ? PowerOfTen(-scale) : 1);
  return FromFraction(f);
}

std::optional<Length> ParseTwipsFraction(std::string_view text) {
  Fraction f;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    f.negative = true;
    ++i;
  }
  if (ReadDigits(text, i, f.numerator, kMostNumeratorDigits) <= 0) return std::nullopt;
  if (i < text.size() && text[i] == '/') {
    ++i;
    f.denominator = 0;
    if (ReadDigits(text, i, f.denominator, kMostDenominatorDigits) <= 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return FromFraction(f);
}

std::string FormatLength(Length length) {
  const std::int64_t units = length.Units();
  const std::int64_t magnitude = units < 0 ? -units : units;
  // Units per point and per millimetre, each as a whole number times 10^9.
  constexpr std::int64_t kPerPointNano = 20 * Length::kPerTwip / 1'000'000'000;
  constexpr std::int64_t kPerMillimetreNano = 7200 * (Length::kPerTwip / 127) / 1'000'000'000;
  auto decimal = [&](std::int64_t perNano, std::string_view unit) {
    // magnitude / (perNano * 10^9) with nine decimals.
    const std::int64_t nanos = (magnitude + perNano / 2) / perNano;
    std::string whole = std::to_string(nanos / 1'000'000'000);
    std::string fraction = std::to_string(nanos % 1'000'000'000);
    fraction.insert(0, 9 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return std::string(units < 0 && nanos != 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction) +
           std::string(unit);
  };
  if (magnitude % kPerPointNano == 0) return decimal(kPerPointNano, "pt");
  if (magnitude % kPerMillimetreNano == 0) return decimal(kPerMillimetreNano, "mm");
  return decimal(kPerPointNano, "pt");
}

Length Length::FromMillimetres(double mm) {
  constexpr std::int64_t kPerMicrometre = kPerTwip * 1440 / 25400;
  return Length(std::llround(mm * 1000) * kPerMicrometre);
}

}  // namespace tagwright
