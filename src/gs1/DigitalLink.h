#pragma once
// GS1 Digital Link URIs: GS1 data as a web address, the key and its qualifiers in the path and
// the other AIs as query attributes,
// "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131".
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "gs1/Gs1Data.h"

namespace tagwright::gs1 {

inline constexpr std::string_view kDefaultLinkDomain = "https://id.gs1.org";

// The link of checked data on the domain (a web address, which may hold a path of its own):
// the first AI that the dictionary makes a key (dlpkey), then those of its qualifiers that the
// data holds, in the dictionary's order, then every other AI as a query attribute in the
// data's order. Values are percent-encoded but for letters, digits and - . _ ~. Refused where
// the data holds no key, or an AI that can be neither a qualifier nor a query attribute.
MaybeProblem MakeDigitalLink(const Gs1Data& data, std::string& uri, std::string_view domain = kDefaultLinkDomain);

// Reads a link back into GS1 data: the first key in its path, its qualifiers in their order,
// the query attributes the dictionary permits (other query parameters, whose names are not
// digits, are left alone), then the same checks as an element string has. A GTIN of 8, 12 or
// 13 digits in the path is read as the 14 digits it stands for.
MaybeProblem ReadDigitalLink(std::string_view uri, Gs1Data& data);

}  // namespace tagwright::gs1
