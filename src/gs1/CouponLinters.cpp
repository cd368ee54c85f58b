// North American coupon codes, (8110) and (8112): a run of fields, many of them led by a digit
// that says how long they are.
#include <algorithm>
#include <string>
#include <string_view>

#include "gs1/Gs1Text.h"
#include "gs1/LinterChecks.h"
#include "gs1/TextPieces.h"

namespace tagwright::gs1 {
namespace {

enum class Step {
  Digit,     // one digit of those allowed
  Fixed,     // a number of digits
  Prefixed,  // a length digit of those allowed, then that many digits plus the step's length
  Date,      // YYMMDD
};

struct CouponStep {
  Step kind;
  std::string_view field;
  std::string_view allowed = {};  // Digit and Prefixed: the digits the first one may be
  int length = 0;                 // Fixed: the digits; Prefixed: added to the length digit
  bool companyPrefix = false;     // Prefixed: the digits start with a company prefix
  bool nineIsNone = false;        // Prefixed: the length digit 9 means no digits follow
};

// An optional part of the code, led by its own digit.
struct CouponSection {
  char lead;
  const CouponStep* steps;
  std::size_t count;
};

constexpr std::string_view kAnyDigit = "0123456789";
constexpr std::string_view kPrefixLength = "0123456";
constexpr std::string_view kValueLength = "12345";
constexpr std::string_view kRequirementCode = "012349";

constexpr CouponStep kCouponHead[] = {
    {Step::Prefixed, "company prefix", kPrefixLength, 6, true},
    {Step::Fixed, "offer code", {}, 6},
    {Step::Prefixed, "save value", kValueLength, 0},
    {Step::Prefixed, "first purchase requirement", kValueLength, 0},
    {Step::Digit, "first purchase requirement code", kRequirementCode},
    {Step::Fixed, "first purchase family code", {}, 3},
};
constexpr CouponStep kSecondPurchase[] = {
    {Step::Digit, "additional purchase rules code", "0123"},
    {Step::Prefixed, "second purchase requirement", kValueLength, 0},
    {Step::Digit, "second purchase requirement code", kRequirementCode},
    {Step::Fixed, "second purchase family code", {}, 3},
    {Step::Prefixed, "second purchase company prefix", "0123469", 6, true, true},
};
constexpr CouponStep kThirdPurchase[] = {
    {Step::Prefixed, "third purchase requirement", kValueLength, 0},
    {Step::Digit, "third purchase requirement code", kRequirementCode},
    {Step::Fixed, "third purchase family code", {}, 3},
    {Step::Prefixed, "third purchase company prefix", "0123469", 6, true, true},
};
constexpr CouponStep kExpiry[] = {{Step::Date, "expiry date"}};
constexpr CouponStep kStart[] = {{Step::Date, "start date"}};
constexpr CouponStep kSerial[] = {{Step::Prefixed, "serial number", kAnyDigit, 6}};
constexpr CouponStep kRetailer[] = {{Step::Prefixed, "retailer company prefix or GLN", "1234567", 6, true}};
constexpr CouponStep kMiscellaneous[] = {
    {Step::Digit, "save value code", "01256"},
    {Step::Digit, "save value item", "012"},
    {Step::Digit, "store coupon flag", kAnyDigit},
    {Step::Digit, "don't multiply flag", "01"},
};

constexpr char kExpiryLead = '3';
constexpr char kStartLead = '4';
constexpr CouponSection kCouponSections[] = {
    {'1', kSecondPurchase, std::size(kSecondPurchase)},
    {'2', kThirdPurchase, std::size(kThirdPurchase)},
    {kExpiryLead, kExpiry, std::size(kExpiry)},
    {kStartLead, kStart, std::size(kStart)},
    {'5', kSerial, std::size(kSerial)},
    {'6', kRetailer, std::size(kRetailer)},
    {'9', kMiscellaneous, std::size(kMiscellaneous)},
};

constexpr CouponStep kPositiveOffer[] = {
    {Step::Digit, "format code", "01"},
    {Step::Prefixed, "funder", kPrefixLength, 6},
    {Step::Fixed, "offer code", {}, 6},
    {Step::Prefixed, "serial number", kAnyDigit, 6},
};

bool Has(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Takes the step's digits off the front of rest; a date read goes to date.
LintFault Take(const CouponStep& step, std::string_view& rest, std::string_view& date) {
  std::size_t length = static_cast<std::size_t>(step.length);
  switch (step.kind) {
    case Step::Digit:
      if (rest.empty()) return text::CouponFieldMissing(step.field);
      if (!Has(step.allowed, rest[0])) return text::CouponFieldInvalid(step.field);
      rest.remove_prefix(1);
      return std::nullopt;
    case Step::Fixed: break;
    case Step::Prefixed:
      if (rest.empty()) return text::CouponFieldMissing(step.field);
      if (!Has(step.allowed, rest[0])) return text::CouponFieldInvalid(step.field);
      length = step.nineIsNone && rest[0] == '9' ? 0 : static_cast<std::size_t>(rest[0] - '0' + step.length);
      rest.remove_prefix(1);
      break;
    case Step::Date: length = 6; break;
  }
  if (rest.size() < length) return text::CouponFieldShort(step.field);
  const std::string_view digits = rest.substr(0, length);
  if (step.companyPrefix && length > 0 && CompanyPrefixFirst(digits)) return text::CouponFieldInvalid(step.field);
  if (step.kind == Step::Date) {
    if (DateYymmdd(digits)) return text::CouponFieldInvalid(step.field);
    date = digits;
  }
  rest.remove_prefix(length);
  return std::nullopt;
}

LintFault TakeAll(const CouponStep* steps, std::size_t count, std::string_view& rest, std::string_view& date) {
  for (std::size_t i = 0; i < count; ++i)
    if (LintFault fault = Take(steps[i], rest, date)) return fault;
  return std::nullopt;
}

bool DigitsOnly(std::string_view part) { return std::all_of(part.begin(), part.end(), IsDigit); }

}  // namespace

LintFault CouponCode(std::string_view part) {
  if (!DigitsOnly(part)) return text::CouponDigitsOnly();
  std::string_view rest = part;
  std::string_view date;
  if (LintFault fault = TakeAll(kCouponHead, std::size(kCouponHead), rest, date)) return fault;
  std::string_view expiry;
  for (const CouponSection& section : kCouponSections) {
    if (rest.empty() || rest[0] != section.lead) continue;
    rest.remove_prefix(1);
    date = {};
    if (LintFault fault = TakeAll(section.steps, section.count, rest, date)) return fault;
    if (section.lead == kExpiryLead) expiry = date;
    // Dates as YYMMDD of one century compare as their digits do.
    if (section.lead == kStartLead && !expiry.empty() && date > expiry) return text::CouponEndsBeforeStart();
  }
  if (!rest.empty()) return text::CouponRunsOn();
  return std::nullopt;
}

LintFault CouponPositiveOffer(std::string_view part) {
  if (!DigitsOnly(part)) return text::CouponDigitsOnly();
  std::string_view rest = part;
  std::string_view date;
  if (LintFault fault = TakeAll(kPositiveOffer, std::size(kPositiveOffer), rest, date)) return fault;
  if (!rest.empty()) return text::CouponRunsOn();
  return std::nullopt;
}

}  // namespace tagwright::gs1
