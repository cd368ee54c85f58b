#pragma once
// The application-wide mouse pointer: the hourglass while Preview and Print run, and the
// normal arrow again at their end however they end.
#include <QApplication>

namespace tagwright {

inline void ShowBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

// Undoes every busy pointer set so far, not only the last one.
inline void RestoreNormalPointer() {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace tagwright
