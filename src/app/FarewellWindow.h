#pragma once
// The farewell window: the maker's details, and a Close that plays the end sound, waits and
// ends the program.
#include <QWidget>

#include "app/StartAndEnd.h"

namespace tagwright {

class FarewellWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FarewellWindow(StartAndEndParts parts);
  void EndProgram();  // "&Close": the farewell sequence

 protected:
  // Any close, the window manager's included, ends the program as "&Close" does: the window
  // is the program's last, so closing it any other way would leave the program running
  // without a window.
  void closeEvent(QCloseEvent* event) override;

 private:
  StartAndEndParts parts_;
  bool ending_ = false;
};

}  // namespace tagwright
