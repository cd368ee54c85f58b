#include <QSettings>
#include <QString>
#include <QSysInfo>

#include <cstdlib>
#include <filesystem>

#include "items/ConfigurationFile.h"
#include "items/ItemStore.h"

// Where the item list is and which till this is: the defaults and the configuration.
namespace tagwright {

namespace fs = std::filesystem;

std::string ItemStore::DefaultPath() {
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "Tagwright" / "items.sqlite").string();
}

namespace {
QString ConfigurationValue(const char* key) {
  return QSettings(ConfigurationFile(), QSettings::IniFormat).value(QString::fromUtf8(key)).toString();
}
}  // namespace

std::string ItemStore::ConfiguredLocation() {
  const QString location = ConfigurationValue("Items/Location").trimmed();
  return location.isEmpty() ? DefaultPath() : location.toStdString();
}

std::string ItemStore::ConfiguredTill() {
  QString till = ConfigurationValue("Items/Till").trimmed();
  if (till.isEmpty()) till = QSysInfo::machineHostName();
  return till.toStdString();
}

bool ItemStore::IsServer(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

}  // namespace tagwright
