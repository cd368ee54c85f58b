#pragma once
// The web address a ticket's GS1 Digital Link starts with: the shop's own domain where the
// configuration names one ("DigitalLink/Domain" in Tagwright.conf, beside the printer choice),
// else GS1's resolver, https://id.gs1.org.
#include <string>

namespace tagwright {

std::string ConfiguredLinkDomain();

}  // namespace tagwright
