#pragma once
// tagwright-cli render: ticket sheets laid out from a settings file, written as PDF or PNG,
// through the same painter surface as the preview and the printer.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "settings/SettingsFile.h"
#include "tickets/HeldControls.h"
#include "tickets/TicketSheet.h"  // kSettingsErrorText, the text shown for every failure of a sheet

namespace tagwright {

// Runs the barcode pipeline on the controls' barcode text, symbology and check-digit box and
// puts its result into the barcode line's box; gives the number of typing errors it raised.
int FillBarcodeLine(HeldControls& controls);

// Draws `pages` sheets into a PDF (A4, the orientation of LorP) or the first into a PNG at
// 300 dpi, chosen by the file's ending. Gives nothing on success; else a file that could not be
// written (reason Output), the sheet's own problem where its layout failed, or Surface where
// the drawing failed otherwise.
MaybeProblem RenderSheets(SettingsControls& controls, const std::string& path, long long pages);

// args: the words after "render".
int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// tagwright-cli print: the Print button's run on the settings file's values, to the default
// printer. args: the words after "print".
int RunPrintCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
