#include "items/ConfigurationFile.h"

#include <QStandardPaths>

namespace tagwright {

QString ConfigurationFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Tagwright/Tagwright.conf");
}

}  // namespace tagwright
