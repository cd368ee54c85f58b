#include "gs1/Linters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gs1/CharacterSets.h"
#include "gs1/Gs1Text.h"
#include "gs1/LinterChecks.h"
#include "gs1/TextPieces.h"

namespace tagwright::gs1 {
namespace {

constexpr Linter kLinters[] = {
    {"csum", CheckDigit},
    {"csumalpha", CheckCharacterPair},
    {"gcppos1", CompanyPrefixFirst},
    {"gcppos2", CompanyPrefixSecond},
    {"yymmd0", DateYymmd0},
    {"yymmdd", DateYymmdd},
    {"yyyymmdd", DateYyyymmdd},
    {"hh", Hour},
    {"mi", Minute},
    {"ss", Second},
    {"hhmi", HourMinute},
    {"iso3166", CountryNumber},
    {"iso3166999", CountryNumberOr999},
    {"iso3166alpha2", CountryAlpha2},
    {"iso4217", CurrencyNumber},
    {"packagetype", PackageType},
    {"pcenc", PercentEncoded},
    {"latitude", Latitude},
    {"longitude", Longitude},
    {"yesno", YesNo},
    {"hyphen", Hyphens},
    {"importeridx", ImporterIndex},
    {"mediatype", MediaType},
    {"iso5218", BiologicalSex},
    {"posinseqslash", PositionInSequence},
    {"nonzero", NonZero},
    {"zero", Zero},
    {"winding", Winding},
    {"pieceoftotal", PieceOfTotal},
    {"nozeroprefix", NoZeroPrefix},
    {"hasnondigit", HasNonDigit},
    {"iban", Iban},
    {"couponcode", CouponCode},
    {"couponposoffer", CouponPositiveOffer},
};

// The shortest GS1 company prefix: every key that holds one starts with this many digits.
constexpr std::size_t kShortestCompanyPrefix = 4;
// Latitudes and longitudes as ten digits: degrees plus 90 (180) in ten-millionths of a degree.
constexpr std::uint64_t kMostLatitude = 1800000000;
constexpr std::uint64_t kMostLongitude = 3600000000;
// An IBAN: two letters of its country, two check digits, then the account; its number read
// with letters as 10 to 35 leaves 1 when divided by 97.
constexpr std::size_t kIbanHead = 4;
constexpr int kIbanModulus = 97;
constexpr int kIbanRemainder = 1;
// The check characters of alphanumeric keys: the weighted sum is taken modulo this, and its
// two halves of five bits are the two characters.
constexpr unsigned kPairModulus = 1021;
constexpr unsigned kPairBits = 5;
// The codes of AIDC media types that mean something: 01 to 10 (ICCBBA) and 80 to 99 (local).
constexpr int kMediaTypeRanges[][2] = {{1, 10}, {80, 99}};

int Digit(char c) { return c - '0'; }

bool Contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// The first n primes: the weights of the check characters, from the right.
std::vector<unsigned> Primes(std::size_t n) {
  std::vector<unsigned> primes;
  for (unsigned candidate = 2; primes.size() < n; ++candidate) {
    if (std::none_of(primes.begin(), primes.end(), [candidate](unsigned p) { return candidate % p == 0; }))
      primes.push_back(candidate);
  }
  return primes;
}

LintFault CompanyPrefixAt(std::string_view part, std::size_t offset) {
  if (part.size() < offset + kShortestCompanyPrefix || !AllDigits(part.substr(offset, kShortestCompanyPrefix)))
    return text::NoCompanyPrefix(offset > 0);
  return std::nullopt;
}

bool IsHex(char c) { return Contains("0123456789ABCDEFabcdef", c); }

}  // namespace

const Linter* FindLinter(std::string_view name) {
  for (const Linter& linter : kLinters)
    if (linter.name == name) return &linter;
  return nullptr;
}

// The GS1 check digit: the digits before it weighted 3, 1, 3, ... from the right.
LintFault CheckDigit(std::string_view part) {
  if (part.size() < 2 || !AllDigits(part)) return text::CheckDigitShouldBe('?');
  int sum = 0;
  int weight = 3;
  for (std::size_t i = part.size() - 1; i-- > 0;) {
    sum += Digit(part[i]) * weight;
    weight = 4 - weight;
  }
  const char expected = static_cast<char>('0' + (10 - sum % 10) % 10);
  if (part.back() != expected) return text::CheckDigitShouldBe(expected);
  return std::nullopt;
}

// Two check characters of CSET 32 at the end: the characters before them by their place in
// CSET 82, weighted by the primes from the right.
LintFault CheckCharacterPair(std::string_view part) {
  if (part.size() < 2) return text::CheckPairMissing();
  const std::string_view data = part.substr(0, part.size() - 2);
  const std::vector<unsigned> primes = Primes(data.size());
  unsigned sum = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::size_t value = kCset82.find(data[i]);
    if (value == std::string_view::npos) return text::CheckPairMissing();
    sum += static_cast<unsigned>(value) * primes[data.size() - 1 - i];
  }
  sum %= kPairModulus;
  const std::string expected{kCset32[sum >> kPairBits], kCset32[sum & ((1u << kPairBits) - 1)]};
  if (part.substr(data.size()) != expected) return text::CheckPairShouldBe(expected);
  return std::nullopt;
}

// Only the shortest company prefix can be checked without GS1's register: that it is digits.
LintFault CompanyPrefixFirst(std::string_view part) { return CompanyPrefixAt(part, 0); }
LintFault CompanyPrefixSecond(std::string_view part) { return CompanyPrefixAt(part, 1); }

LintFault PercentEncoded(std::string_view part) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '%') continue;
    if (i + 2 >= part.size() || !IsHex(part[i + 1]) || !IsHex(part[i + 2])) return text::BadPercentEncoding();
    i += 2;
  }
  return std::nullopt;
}

LintFault Latitude(std::string_view part) {
  if (!AllDigits(part) || Number(part) > kMostLatitude) return text::BeyondLatitude();
  return std::nullopt;
}

LintFault Longitude(std::string_view part) {
  if (!AllDigits(part) || Number(part) > kMostLongitude) return text::BeyondLongitude();
  return std::nullopt;
}

LintFault YesNo(std::string_view part) {
  if (part != "0" && part != "1") return text::NotYesOrNo();
  return std::nullopt;
}

LintFault Hyphens(std::string_view part) {
  if (part.find_first_not_of('-') != std::string_view::npos) return text::NotHyphen();
  return std::nullopt;
}

LintFault ImporterIndex(std::string_view part) {
  constexpr std::string_view kIndexes = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
  if (part.size() != 1 || !Contains(kIndexes, part[0])) return text::NotImporterIndex();
  return std::nullopt;
}

LintFault MediaType(std::string_view part) {
  if (part.size() == 2 && AllDigits(part)) {
    const auto code = static_cast<int>(Number(part));
    for (const auto& range : kMediaTypeRanges)
      if (code >= range[0] && code <= range[1]) return std::nullopt;
  }
  return text::NoMediaType(part);
}

LintFault BiologicalSex(std::string_view part) {
  if (part.size() != 1 || !Contains("0129", part[0])) return text::NotBiologicalSex();
  return std::nullopt;
}

// "POSITION/END", both without leading zeros, the position at most the end.
LintFault PositionInSequence(std::string_view part) {
  const std::size_t slash = part.find('/');
  if (slash == std::string_view::npos) return text::NotPositionInSequence();
  const std::string_view position = part.substr(0, slash);
  const std::string_view end = part.substr(slash + 1);
  if (!AllDigits(position) || !AllDigits(end)) return text::NotPositionInSequence();
  if (position[0] == '0' || end[0] == '0') return text::SequenceZeroPrefix();
  if (position.size() > end.size() || (position.size() == end.size() && position > end))
    return text::PositionBeyondEnd();
  return std::nullopt;
}

LintFault NonZero(std::string_view part) {
  if (part.find_first_not_of('0') == std::string_view::npos) return text::IsZero();
  return std::nullopt;
}

LintFault Zero(std::string_view part) {
  if (part != "0") return text::NotZero();
  return std::nullopt;
}

LintFault Winding(std::string_view part) {
  if (part.size() != 1 || !Contains("019", part[0])) return text::NotWinding();
  return std::nullopt;
}

// A piece number and the total, of the same width: "0102" is piece 1 of 2.
LintFault PieceOfTotal(std::string_view part) {
  if (part.size() % 2 != 0 || !AllDigits(part)) return text::NotPieceOfTotal();
  const std::string_view piece = part.substr(0, part.size() / 2);
  const std::string_view total = part.substr(part.size() / 2);
  if (Number(piece) == 0 || Number(total) == 0) return text::PieceZero();
  if (piece > total) return text::PieceBeyondTotal();
  return std::nullopt;
}

LintFault NoZeroPrefix(std::string_view part) {
  if (part.size() > 1 && part[0] == '0') return text::StartsWithZero();
  return std::nullopt;
}

LintFault HasNonDigit(std::string_view part) {
  if (part.find_first_not_of("0123456789") == std::string_view::npos) return text::AllDigits();
  return std::nullopt;
}

LintFault Iban(std::string_view part) {
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (part.size() <= kIbanHead || !upper(part[0]) || !upper(part[1]) || !digit(part[2]) || !digit(part[3]) ||
      !std::all_of(part.begin(), part.end(), [&](char c) { return upper(c) || digit(c); }))
    return text::IbanShape();
  if (!IsCountryAlpha2(part.substr(0, 2))) return text::IbanCountry(part.substr(0, 2));
  const std::string rearranged = std::string(part.substr(kIbanHead)) + std::string(part.substr(0, kIbanHead));
  int remainder = 0;
  for (char c : rearranged) {
    const int value = digit(c) ? Digit(c) : c - 'A' + 10;
    remainder = (remainder * (value >= 10 ? 100 : 10) + value) % kIbanModulus;
  }
  if (remainder != kIbanRemainder) return text::IbanCheck();
  return std::nullopt;
}

}  // namespace tagwright::gs1
