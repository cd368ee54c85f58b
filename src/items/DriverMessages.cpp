#include "items/DriverMessages.h"

#include <QString>
#include <QtGlobal>

namespace tagwright {
namespace {

QtMessageHandler previous = nullptr;

bool IsDriverNoise(const QString& message) {
  return message.startsWith(QLatin1String("Unable to free statement: ")) ||
         message == QLatin1String("This version of PostgreSQL is not supported and may not work.") ||
         message.trimmed() == QLatin1String("no connection to the server");
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && IsDriverNoise(message)) return;
  if (previous != nullptr) previous(type, context, message);
}

}  // namespace

void KeepDriverNoiseOffTheScreen() {
  QtMessageHandler installed = qInstallMessageHandler(Filter);
  if (installed != Filter) previous = installed;
}

}  // namespace tagwright
