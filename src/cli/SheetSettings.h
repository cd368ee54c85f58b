#pragma once
// The settings that render and print lay out: the settings file, read as the window reads it
// when it opens, and the barcode line made from its barcode text, symbology and check-digit box.
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "tickets/HeldControls.h"

namespace tagwright {

// Runs the barcode pipeline on the controls' barcode text, symbology and check-digit box and
// puts its result into the barcode line's box (empty where no symbology ran); gives the number
// of typing errors it raised, and in whyNot (where given) why the barcode cannot be printed.
int FillBarcodeLine(HeldControls& controls, std::string* whyNot = nullptr);

struct SheetSettings {
  HeldControls controls;
  int typingErrors = 0;  // of the barcode line
  // The exit status of a command whose sheets went out: a typing error makes it kExitRefused.
  int Status() const;
};

// Whose barcode text the sheets print: the settings file's own, or the items' that an item list
// hands over before the first ticket (the file's own is then never printed, so it is not
// encoded and its typing errors count for nothing).
enum class SheetBarcode { OfTheSettings, OfTheItems };

// Restores the controls from the settings file named on the command line, or else from
// VomoSett.txt in the working directory where there is one (err says where there is none), and
// fills the barcode line where the sheets print the settings' own; its typing errors go to err.
// Gives the usage error of a named file that cannot be read.
UsageMessage LoadSheetSettings(const std::optional<std::string>& settingsFile, SheetBarcode barcode,
                               SheetSettings& sheet, std::ostream& err);

}  // namespace tagwright
