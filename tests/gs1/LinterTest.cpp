// Each check that the dictionary names, on parts right and wrong, with the words it says.
#include <gtest/gtest.h>

#include "gs1/Linters.h"

namespace tagwright::gs1 {
namespace {

struct Case {
  std::string_view linter;
  std::string_view part;
  std::string_view fault;  // empty where the part is right
};

constexpr Case kCases[] = {
    {"csum", "09520123456788", ""},
    {"csum", "09520123456789", "the check digit should be 8"},
    {"csum", "106141412345678908", ""},
    {"csum", "9520123456788", ""},
    {"csumalpha", "1987654Ad4X4bL5ttr2310c2K", ""},
    {"csumalpha", "1987654Ad4X4bL5ttr2310cXK", "the two check characters should be 2K"},
    {"csumalpha", "12345_0123456789:;<=>?62", ""},
    {"csumalpha", "22", ""},
    {"csumalpha", "2", "it should end in two check characters"},
    {"gcppos1", "9520", ""},
    {"gcppos1", "952", "it should start with a GS1 company prefix, at least 4 digits"},
    {"gcppos1", "95A0123", "it should start with a GS1 company prefix, at least 4 digits"},
    {"gcppos2", "09520", ""},
    {"gcppos2", "0A520", "after its first digit it should start with a GS1 company prefix, at least 4 digits"},
    {"yymmd0", "270100", ""},
    {"yymmd0", "240229", ""},
    {"yymmd0", "250229", "February has only 28 days that year"},
    {"yymmd0", "001231", ""},
    {"yymmd0", "271301", "there is no month 13"},
    {"yymmd0", "270031", "there is no month 00"},
    {"yymmd0", "270631", "June has only 30 days"},
    {"yymmdd", "270100", "there is no day 00"},
    {"yymmdd", "270131", ""},
    {"yyyymmdd", "20000229", ""},
    {"yyyymmdd", "21000229", "February has only 28 days that year"},
    {"yyyymmdd", "20240100", "there is no day 00"},
    {"hh", "23", ""},
    {"hh", "24", "there is no hour 24"},
    {"mi", "59", ""},
    {"mi", "60", "there is no minute 60"},
    {"ss", "60", "there is no second 60"},
    {"hhmi", "2359", ""},
    {"hhmi", "2400", "there is no hour 24"},
    {"hhmi", "1260", "there is no minute 60"},
    {"iso3166", "276", ""},
    {"iso3166", "999", "no country has the number 999"},
    {"iso3166999", "999", ""},
    {"iso3166999", "000", "no country has the number 000"},
    {"iso3166alpha2", "DE", ""},
    {"iso3166alpha2", "XY", "no country has the code XY"},
    {"iso4217", "978", ""},
    {"iso4217", "001", "no currency has the number 001"},
    {"packagetype", "BX", ""},
    {"packagetype", "8", ""},
    {"packagetype", "X", "there is no package type X"},
    {"pcenc", "A%20B", ""},
    {"pcenc", "100%", "each % should be followed by two hexadecimal digits"},
    {"pcenc", "A%2G", "each % should be followed by two hexadecimal digits"},
    {"latitude", "1800000000", ""},
    {"latitude", "1800000001", "a latitude is at most 1800000000 (90 degrees north)"},
    {"longitude", "3600000000", ""},
    {"longitude", "3600000001", "a longitude is at most 3600000000 (180 degrees east)"},
    {"yesno", "1", ""},
    {"yesno", "2", "it should be 0 (no) or 1 (yes)"},
    {"hyphen", "-", ""},
    {"hyphen", "+", "after the temperature only a hyphen (-) may follow, for below zero"},
    {"importeridx", "_", ""},
    {"importeridx", "!", "the importer index should be one letter, digit, - or _"},
    {"mediatype", "10", ""},
    {"mediatype", "80", ""},
    {"mediatype", "11", "there is no media type 11"},
    {"iso5218", "9", ""},
    {"iso5218", "3", "it should be 0 (not known), 1 (male), 2 (female) or 9 (not applicable)"},
    {"posinseqslash", "2/3", ""},
    {"posinseqslash", "9/10", ""},
    {"posinseqslash", "10/9", "the position is beyond the total"},
    {"posinseqslash", "01/9", "the position and the total cannot start with 0"},
    {"posinseqslash", "1-9", "it should be a position and a total, such as 1/3"},
    {"nonzero", "0001", ""},
    {"nonzero", "0000", "a part of it that cannot be zero is zero"},
    {"zero", "0", ""},
    {"zero", "1", "it should start with 0"},
    {"winding", "9", ""},
    {"winding", "2", "the winding direction should be 0, 1 or 9"},
    {"pieceoftotal", "0102", ""},
    {"pieceoftotal", "0202", ""},
    {"pieceoftotal", "0302", "the piece number is beyond the total of pieces"},
    {"pieceoftotal", "0002", "the piece number and the total cannot be zero"},
    {"nozeroprefix", "0", ""},
    {"nozeroprefix", "10", ""},
    {"nozeroprefix", "01", "it cannot start with 0"},
    {"hasnondigit", "12A", ""},
    {"hasnondigit", "123", "it should hold at least one character that is no digit"},
    {"iban", "GB82WEST12345698765432", ""},
    {"iban", "GB83WEST12345698765432", "the IBAN's check digits do not match it"},
    {"iban", "QQ82WEST12345698765432", "an IBAN starts with its country, and there is no country QQ"},
    {"iban", "gb82WEST12345698765432",
     "an IBAN is two capital letters, two check digits and the account in capitals and digits"},
    {"couponcode", "012345612345611110123", ""},
    {"couponcode", "0123456123456", "the coupon code lacks its save value"},
    {"couponcode", "71234567890123", "the coupon code's company prefix is not valid"},
    {"couponcode", "0123456123456111101231", "the coupon code lacks its additional purchase rules code"},
    {"couponcode", "01234561234561111012332701014270131", "the coupon expires before it starts"},
    {"couponcode", "012345612345611110123327013142701015", "the coupon code lacks its serial number"},
    {"couponcode", "0123456123456111101239", "the coupon code lacks its save value code"},
    {"couponcode", "01234561234561111012390001", ""},
    {"couponcode", "01234561234561111012390002", "the coupon code's don't multiply flag is not valid"},
    {"couponcode", "0123456123456111101237", "the coupon code runs on after its last field"},
    {"couponcode", "01234561234561111012A", "a coupon code is digits only"},
    {"couponposoffer", "001234561234560123456", ""},
    {"couponposoffer", "201234561234560123456", "the coupon code's format code is not valid"},
    {"couponposoffer", "0012345612345601234", "the coupon code ends within its serial number"},
    {"couponposoffer", "0012345612345601234567", "the coupon code runs on after its last field"},
};

TEST(Gs1Linters, SayEachFaultOfAPartInWords) {
  for (const Case& c : kCases) {
    const Linter* linter = FindLinter(c.linter);
    ASSERT_NE(linter, nullptr) << c.linter;
    const LintFault fault = linter->check(c.part);
    EXPECT_EQ(fault.value_or(""), c.fault) << c.linter << " " << c.part;
  }
}

TEST(Gs1Linters, KnowNoNameTheDictionaryDoesNotUse) {
  EXPECT_EQ(FindLinter("gcppos3"), nullptr);
  EXPECT_EQ(FindLinter(""), nullptr);
}

}  // namespace
}  // namespace tagwright::gs1
