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

 private:
  StartAndEndParts parts_;
};

}  // namespace tagwright
