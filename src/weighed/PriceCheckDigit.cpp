#include "weighed/PriceCheckDigit.h"

#include <algorithm>
#include <array>
#include <span>

namespace tagwright {
namespace {

// GS1's weighting factors as the products they give for the digits 0 to 9: "2-" and "5-" take
// the units digit of the product less its tens digit, "5+" the two added, "3" the units digit.
using Products = std::array<int, 10>;
constexpr Products kTwoMinus = {0, 2, 4, 6, 8, 9, 1, 3, 5, 7};
constexpr Products kThree = {0, 3, 6, 9, 2, 5, 8, 1, 4, 7};
constexpr Products kFivePlus = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};
constexpr Products kFiveMinus = {0, 5, 9, 4, 8, 3, 7, 2, 6, 1};

// The factors of each digit of a 4-digit and of a 5-digit price.
constexpr std::array<const Products*, 4> kFourDigitFactors = {&kTwoMinus, &kTwoMinus, &kThree, &kFiveMinus};
constexpr std::array<const Products*, 5> kFiveDigitFactors = {&kFivePlus, &kTwoMinus, &kFiveMinus, &kFivePlus,
                                                              &kTwoMinus};

int WeightedSum(std::string_view digits, std::span<const Products* const> factors) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (*factors[i])[digits[i] - '0'];
  return sum;
}

char Digit(int value) { return static_cast<char>('0' + value); }

}  // namespace

std::optional<char> PriceCheckDigit(std::string_view digits) {
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  if (digits.size() == kFourDigitFactors.size()) {
    // The units digit of three times the sum.
    return Digit(WeightedSum(digits, kFourDigitFactors) * 3 % 10);
  }
  if (digits.size() == kFiveDigitFactors.size()) {
    // The digit whose "5-" product takes the sum up to a multiple of ten.
    const int wanted = (10 - WeightedSum(digits, kFiveDigitFactors) % 10) % 10;
    return Digit(static_cast<int>(std::ranges::find(kFiveMinus, wanted) - kFiveMinus.begin()));
  }
  return std::nullopt;
}

}  // namespace tagwright
