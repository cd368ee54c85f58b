#include <QApplication>

#include "app/Form9.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tagwright"));
  tagwright::Form9 window;
  window.showMaximized();
  return app.exec();
}
