#pragma once
// tagwright-cli render: ticket sheets laid out from a settings file, written as PDF or PNG,
// through the same painter surface as the preview and the printer.
#include <iosfwd>
#include <span>
#include <string>

#include "common/Problem.h"
#include "settings/SettingsFile.h"
#include "tickets/InventoryBrowser.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

// Draws `pages` sheets into a PDF (A4, the orientation of LorP) or the first into a PNG at
// 300 dpi, chosen by the file's ending. Gives nothing on success; else a file that could not be
// written (reason Output), the sheet's own problem where its layout failed, or Surface where
// the drawing failed otherwise. first: the first page's first ticket, the cells before it empty.
// host: the item window stepping through a selection, or null; where its selection ends during
// a sheet, that sheet is the last (end: how the last sheet ended).
MaybeProblem RenderSheets(SettingsControls& controls, const std::string& path, long long pages, long long first = 1,
                          InventoryBrowser* host = nullptr, SheetEnd* end = nullptr);

// args: the words after "render".
int RunRenderCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
