#pragma once
// Every word that the GS1 checks say to the operator, each sentence written once here. The
// sentences name the AI in brackets as the code's text under the symbol shows it ("(17)").
// Values said back show control characters as \xNN.
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::gs1::text {

// ---- Faults of one part of a value, said after the AI and its value ("(17) 271301: ...").
std::string CheckDigitShouldBe(char digit);
std::string CheckPairShouldBe(std::string_view pair);
std::string CheckPairMissing();
std::string NoCompanyPrefix(bool afterFirstDigit);
std::string BadPercentEncoding();
std::string BeyondLatitude();
std::string BeyondLongitude();
std::string NotYesOrNo();
std::string NotHyphen();
std::string NotImporterIndex();
std::string NoMediaType(std::string_view code);
std::string NotBiologicalSex();
std::string NotPositionInSequence();
std::string SequenceZeroPrefix();
std::string PositionBeyondEnd();
std::string IsZero();
std::string NotZero();
std::string NotWinding();
std::string NotPieceOfTotal();
std::string PieceZero();
std::string PieceBeyondTotal();
std::string StartsWithZero();
std::string AllDigits();
std::string IbanShape();
std::string IbanCountry(std::string_view code);
std::string IbanCheck();
std::string NotDate(bool fourDigitYear);
std::string NoMonth(std::string_view month);
std::string NoDay(std::string_view day);
std::string MonthHasDays(int month, int days, bool dependsOnYear);
std::string NoHour(std::string_view hour);
std::string NoMinute(std::string_view minute);
std::string NoSecond(std::string_view second);
std::string NoCountry(std::string_view number);
std::string NoCountryCode(std::string_view code);
std::string NoCurrency(std::string_view number);
std::string NoPackageType(std::string_view code);
// A coupon code: its field is missing, cut short or holds a value that it cannot.
std::string CouponFieldMissing(std::string_view field);
std::string CouponFieldShort(std::string_view field);
std::string CouponFieldInvalid(std::string_view field);
std::string CouponRunsOn();
std::string CouponDigitsOnly();
std::string CouponEndsBeforeStart();

// ---- Sentences: a refusal of GS1 data, as the Problem's text.
std::string NotBracketed(std::string_view text);
std::string Unclosed(std::string_view ai);
std::string UnknownAi(std::string_view ai);
std::string NoValue(std::string_view ai);
// "(10) is at most 20 characters": lengths as LengthWords gives them.
std::string WrongLength(std::string_view ai, std::string_view lengths);
std::string WrongCharacter(std::string_view ai, std::string_view value, std::string_view character,
                           std::string_view set);
std::string PartFault(std::string_view ai, std::string_view value, std::string_view fault);
std::string GivenTwice(std::string_view ai, std::string_view first, std::string_view second);
std::string CannotStandTogether(std::string_view ai, std::string_view title, std::string_view other,
                                std::string_view otherTitle);
// "(3922) PRICE needs (30) VAR. COUNT, (31nn) ... or (36nn) beside it, such as (3100) NET
// WEIGHT (kg)": the example where what names a pattern, else empty.
std::string Needs(std::string_view ai, std::string_view title, std::string_view what, std::string_view example);

// ---- Sentences of GS1 Digital Link URIs.
std::string NoLinkKey(std::string_view keys);
std::string NotInLink(std::string_view ai, std::string_view title);
std::string NotWebAddress(std::string_view uri);
std::string NoKeyInPath(std::string_view uri);
std::string PathValueMissing(std::string_view ai);
std::string NotQualifier(std::string_view segment, std::string_view key);
std::string QualifierOrder(std::string_view ai, std::string_view before, std::string_view order);
std::string NotQueryAttribute(std::string_view ai, std::string_view title);
std::string BadPercentInLink(std::string_view part);

// ---- Pieces of sentences.
// Lengths: "14 digits", "at most 20 characters", "6 or 12 digits", "14 to 30 characters".
struct LengthRange {
  int least;
  int most;
};
std::string LengthWords(const std::vector<LengthRange>& ranges, bool digitsOnly);
// What a character set takes, for WrongCharacter: "digits only".
std::string SetWords(char letter);
// "(01) GTIN", or "(31nn)" for a pattern.
std::string AiWithTitle(std::string_view ai, std::string_view title);
// "A", "A or B", "A, B or C".
std::string Alternatives(const std::vector<std::string>& items);
// "A", "A and B", "A, B and C".
std::string Together(const std::vector<std::string>& items);
// What the requisite needs: the AIs every way needs, and one of the ways' other AIs.
std::string NeedsWhat(const std::vector<std::string>& common, const std::vector<std::string>& ways);
// A value as said back: control characters as \xNN, a long one cut with "...".
std::string Shown(std::string_view value);

}  // namespace tagwright::gs1::text
