#pragma once
// The checks behind the dictionary's linter names, by the file that holds them; Linters.cpp
// lists them by name.
#include <string_view>

#include "gs1/Linters.h"

namespace tagwright::gs1 {

// Linters.cpp: check digits, company prefixes, numbers and small codes.
LintFault CheckDigit(std::string_view part);           // csum
LintFault CheckCharacterPair(std::string_view part);   // csumalpha
LintFault CompanyPrefixFirst(std::string_view part);   // gcppos1
LintFault CompanyPrefixSecond(std::string_view part);  // gcppos2
LintFault PercentEncoded(std::string_view part);       // pcenc
LintFault Latitude(std::string_view part);
LintFault Longitude(std::string_view part);
LintFault YesNo(std::string_view part);
LintFault Hyphens(std::string_view part);
LintFault ImporterIndex(std::string_view part);
LintFault MediaType(std::string_view part);
LintFault BiologicalSex(std::string_view part);       // iso5218
LintFault PositionInSequence(std::string_view part);  // posinseqslash
LintFault NonZero(std::string_view part);
LintFault Zero(std::string_view part);
LintFault Winding(std::string_view part);
LintFault PieceOfTotal(std::string_view part);
LintFault NoZeroPrefix(std::string_view part);
LintFault HasNonDigit(std::string_view part);
LintFault Iban(std::string_view part);

// DateLinters.cpp: dates and times.
LintFault DateYymmd0(std::string_view part);
LintFault DateYymmdd(std::string_view part);
LintFault DateYyyymmdd(std::string_view part);
LintFault Hour(std::string_view part);        // hh
LintFault Minute(std::string_view part);      // mi
LintFault Second(std::string_view part);      // ss
LintFault HourMinute(std::string_view part);  // hhmi

// CodeLists.cpp: countries, currencies and package types.
LintFault CountryNumber(std::string_view part);       // iso3166
LintFault CountryNumberOr999(std::string_view part);  // iso3166999
LintFault CountryAlpha2(std::string_view part);       // iso3166alpha2
LintFault CurrencyNumber(std::string_view part);      // iso4217
LintFault PackageType(std::string_view part);         // packagetype
bool IsCountryAlpha2(std::string_view code);

// CouponLinters.cpp: North American coupon codes.
LintFault CouponCode(std::string_view part);           // couponcode, AI (8110)
LintFault CouponPositiveOffer(std::string_view part);  // couponposoffer, AI (8112)

}  // namespace tagwright::gs1
