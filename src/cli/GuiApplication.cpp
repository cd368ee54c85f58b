#include "cli/GuiApplication.h"

#include <QGuiApplication>
#include <QString>

namespace tagwright {
namespace {

// Qt's note that a desktop session's runtime folder is missing means nothing to a file writer.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  qInstallMessageHandler(nullptr);
  qt_message_output(type, context, message);
  qInstallMessageHandler(QuietMessages);
}

}  // namespace

void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  static int argc = 1;
  static char name[] = "tagwright-cli";
  static char* argv[] = {name, nullptr};
  thread_local QGuiApplication app(argc, argv);  // ended at exit before Qt's own globals, so it frees its fonts
}

}  // namespace tagwright
