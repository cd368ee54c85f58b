#pragma once
// The file dialogs of the item window: Import… and Export….
//
// They must never open a file themselves. SQLite keeps the item list's locks as POSIX locks,
// which belong to the process and go with ANY close of that file in it: a dialog that looks
// into "items.sqlite-shm" to tell its type drops the locks of the list's connection, and the
// next program on the list takes itself for its only user. So these are Qt's own dialogs (the
// desktop's may look into files in this process), whose file types come from names alone.
//
// They offer item lists (*.csv, *.txt, *.tsv) and never the main window's settings file
// (VomoSett.txt), which ends in .txt too: it is not listed, and refused where its name is typed,
// so that no import reads it and no export writes over it.
#include <QString>

class QWidget;

namespace tagwright {

// The item list file to import, or empty where the operator cancelled.
QString AskItemFileToImport(QWidget* parent);
// The file to export to, or empty where the operator cancelled.
QString AskItemFileToExport(QWidget* parent);

}  // namespace tagwright
