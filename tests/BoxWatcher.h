#pragma once
// For window tests: what each modal message box said, and whether the hourglass was up behind
// it. Each box is closed with OK as soon as it shows, so the code under test goes on.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <vector>

namespace tagwright::testing {

struct ShownBox {
  QString title, text, informativeText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool busy = false;
};

class BoxWatcher {
 public:
  BoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        const QCursor* pointer = QApplication::overrideCursor();
        shown.push_back({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                         pointer != nullptr && pointer->shape() == Qt::WaitCursor});
        box->accept();
      }
    });
    timer_.start();
  }
  std::vector<ShownBox> shown;

 private:
  QTimer timer_;
};

}  // namespace tagwright::testing
