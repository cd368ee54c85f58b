#include "tickets/LinkDomain.h"

#include <QSettings>

#include "gs1/DigitalLink.h"

namespace tagwright {

std::string ConfiguredLinkDomain() {
  const QString domain = QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright"))
                             .value(QStringLiteral("DigitalLink/Domain"))
                             .toString()
                             .trimmed();
  return domain.isEmpty() ? std::string(gs1::kDefaultLinkDomain) : domain.toStdString();
}

}  // namespace tagwright
