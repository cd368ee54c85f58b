#pragma once
// GS1 data that shops print, accepted and refused, shared by the tests of element strings, of
// Digital Links and of the cross-check with zint.
#include <string_view>

namespace tagwright::testing::gs1 {

// Element strings that are right; each holds a Digital Link key.
inline constexpr std::string_view kAccepted[] = {
    "(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42",
    "(01)09520123456788(17)270100",                // day 00: the whole month (yymmd0)
    "(01)09520123456788(10)ABC(21)12345",          // a variable-length value before another
    "(01)09520123456788(3922)249(3103)000350",     // the price before its measure
    "(01)09520123456788(15)240229",                // a leap day
    "(01)09520123456788(3103)000350(3932)978249",  // a price in euros
    "(01)09520123456788(422)276",                  // made in Germany
    "(01)09520123456788(7003)2701311530",          // an expiry with its time
    "(01)09520123456788(21)A/B+C%25",              // signs that a link percent-encodes
    "(01)09520123456788(10)LOT42(235)TPX1",        // the key's second order of qualifiers
    "(00)106141412345678908",
    "(414)9520123456788(254)A1",
    "(253)9520123456788ABC",
    "(8013)1987654Ad4X4bL5ttr2310c2K",  // alphanumeric check characters
    "(8010)9520123(8011)0",
};

struct Refused {
  std::string_view text;
  std::string_view why;
};

inline constexpr Refused kRefused[] = {
    {"(01)09520123456788(3922)249",
     "(3922) PRICE needs (30) VAR. COUNT, (31nn), (32nn), (35nn) or (36nn) beside it, such as (3100) NET WEIGHT (kg)"},
    {"(3922)249",
     ("(3922) PRICE needs (01) GTIN and one of (30) VAR. COUNT, (31nn), (32nn), (35nn) or (36nn) beside it, "
      "such as (3100) NET WEIGHT (kg)")},
    {"(01)09520123456789", "(01) 09520123456789: the check digit should be 8"},
    {"(01)09520123456788(17)271301", "(17) 271301: there is no month 13"},
    {"(01)09520123456788(10)123456789012345678901", "(10) is at most 20 characters"},
    {"(01)09520123456788(99x)A", "(99x) is no GS1 application identifier"},
    {"(01)09520123456788(7777)A", "(7777) is no GS1 application identifier"},
    {"(01)0952012345678", "(01) is 14 digits"},
    {"(01)09520123456788(7007)2701011", "(7007) is 6 or 12 digits"},
    {"(01)09520123456788(17)270230", "(17) 270230: February has only 28 days that year"},
    {"(01)09520123456788(17)270431", "(17) 270431: April has only 30 days"},
    {"(01)09520123456788(7006)270100", "(7006) 270100: there is no day 00"},
    {"(01)09520123456788(8008)2701311260", "(8008) 2701311260: there is no minute 60"},
    {"(01)09520123456788(3103)000350(3102)003500",
     "(3103) NET WEIGHT (kg) and (3102) NET WEIGHT (kg) cannot stand together"},
    {"(01)09520123456788(02)09520123456788", "(02) CONTENT and (01) GTIN cannot stand together"},
    {"(01)09520123456788(10)A(10)B", "(10) is given twice with different values, A and B"},
    {"(01)09520123456788(10)LOT#42",
     "(10) LOT#42: (10) cannot carry \"#\" (it takes letters, digits and ! \" % & ' ( ) * + , - . / : ; < = > ? _)"},
    {"(01)0952012345678A", "(01) 0952012345678A: (01) cannot carry \"A\" (it takes digits only)"},
    {"(10)LOT42",
     "(10) BATCH/LOT needs (01) GTIN, (02) CONTENT, (03) MTO GTIN, (8006) ITIP or (8026) ITIP CONTENT beside it"},
    {"(01)09520123456788(250)X", "(250) SECONDARY SERIAL needs (21) SERIAL beside it"},
    {"(01)09520123456788(3103)000350(3932)001249", "(3932) 001249: no currency has the number 001"},
    {"(01)09520123456788(422)999", "(422) 999: no country has the number 999"},
    {"(8013)1987654Ad4X4bL5ttr2310c2A", "(8013) 1987654Ad4X4bL5ttr2310c2A: the two check characters should be 2K"},
    {"(8010)9520123(8011)01", "(8011) 01: it cannot start with 0"},
    {"0109520123456788", "GS1 data starts with an AI in brackets, such as (01), where it reads \"0109520123456788\""},
    {"(01)", "(01) has no value"},
    {"(01)09520123456788(17", "(17 has no closing bracket"},
    {("(01)09520123456788(10)A\x01"
      "B"),
     "(10) A\\x01B: (10) cannot carry \"\\x01\" (it takes letters, digits and ! \" % & ' ( ) * + , - . / : ; < = > ? "
     "_)"},
};

}  // namespace tagwright::testing::gs1
