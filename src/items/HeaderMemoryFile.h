#pragma once
// The header choices of earlier imports, kept in the program's configuration (Tagwright.conf,
// group "ImportColumns": each header as the operator read it, and the field name of the list's
// own header it filled, or nothing where it was left out), for the item window's Import and the
// command line's alike.
#include "items/ColumnNames.h"

namespace tagwright {

// What the configuration keeps; nothing where it keeps none, or a field name it does not know.
HeaderFields RememberedColumns();
// Keeps these in place of what the configuration kept.
void KeepRememberedColumns(const HeaderFields& remembered);
// After an import that went ahead, where any of its columns is not the list's own: keeps what
// each filled (RememberColumns) on top of what was remembered.
void KeepColumnsOfImport(const std::vector<std::string>& header, const std::vector<ColumnChoice>& choices,
                         HeaderFields& remembered);

}  // namespace tagwright
