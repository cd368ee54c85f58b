#include "items/HeaderMemoryFile.h"

#include <QSettings>
#include <QString>
#include <algorithm>

#include "items/ConfigurationFile.h"

namespace tagwright {
namespace {

constexpr const char* kGroup = "ImportColumns";
constexpr const char* kHeaderKey = "header";
constexpr const char* kFieldKey = "field";

}  // namespace

HeaderFields RememberedColumns() {
  QSettings settings(ConfigurationFile(), QSettings::IniFormat);
  HeaderFields remembered;
  const int count = settings.beginReadArray(QString::fromLatin1(kGroup));
  // Kept latest first: set from the earliest on, so that the latest ends first again.
  for (int i = count - 1; i >= 0; --i) {
    settings.setArrayIndex(i);
    const std::string header = settings.value(QString::fromLatin1(kHeaderKey)).toString().toStdString();
    const std::string field = settings.value(QString::fromLatin1(kFieldKey)).toString().toStdString();
    if (field.empty()) {
      remembered.Set(header, std::nullopt);
    } else if (const auto known = std::find(kItemHeader.begin(), kItemHeader.end(), field);
               known != kItemHeader.end()) {
      remembered.Set(header, static_cast<ItemField>(known - kItemHeader.begin()));
    }
  }
  settings.endArray();
  remembered.Trim(kMostRememberedHeaders);
  return remembered;
}

void KeepRememberedColumns(const HeaderFields& remembered) {
  QSettings settings(ConfigurationFile(), QSettings::IniFormat);
  settings.remove(QString::fromLatin1(kGroup));
  settings.beginWriteArray(QString::fromLatin1(kGroup), static_cast<int>(remembered.Entries().size()));
  int i = 0;
  for (const HeaderFields::Entry& entry : remembered.Entries()) {
    settings.setArrayIndex(i++);
    settings.setValue(QString::fromLatin1(kHeaderKey), QString::fromStdString(entry.header));
    settings.setValue(QString::fromLatin1(kFieldKey),
                      entry.field ? QString::fromUtf8(kItemHeader[static_cast<std::size_t>(*entry.field)]) : QString());
  }
  settings.endArray();
}

void KeepColumnsOfImport(const std::vector<std::string>& header, const std::vector<ColumnChoice>& choices,
                         HeaderFields& remembered) {
  if (std::none_of(choices.begin(), choices.end(), [](const ColumnChoice& c) {
        return c.source != ColumnSource::ListHeader && c.source != ColumnSource::None;
      }))
    return;
  RememberColumns(header, choices, remembered);
  KeepRememberedColumns(remembered);
}

}  // namespace tagwright
