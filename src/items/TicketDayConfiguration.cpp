#include <QSettings>
#include <QString>

#include "items/ConfigurationFile.h"
#include "items/ItemDays.h"
#include "items/TicketDay.h"

namespace tagwright {

TicketDay ConfiguredTicketDay(Day day) {
  const QSettings configuration(ConfigurationFile(), QSettings::IniFormat);
  TicketDay tickets;
  tickets.day = day;
  const QString country = configuration.value(QStringLiteral("Prices/Country")).toString().trimmed().toUpper();
  if (!country.isEmpty()) tickets.country = country.toStdString();
  tickets.gs1Price = configuration.value(QStringLiteral("Prices/Gs1Price"), false).toBool();
  const QString layout = configuration.value(QStringLiteral("Prices/WeighedLayout")).toString().trimmed();
  if (!layout.isEmpty()) tickets.weighedLayout = layout.toStdString();
  return tickets;
}

TicketDay TodaysTickets() { return ConfiguredTicketDay(Today()); }

}  // namespace tagwright
