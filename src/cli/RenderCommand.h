#pragma once
// tagwright-cli render: ticket sheets laid out from a settings file, written as PDF or PNG,
// through the same painter surface as the preview and the printer.
#include <iosfwd>
#include <span>
#include <string>

#include "common/Problem.h"
#include "tickets/SheetRun.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

// Draws `pages` sheets into a PDF (A4, the orientation of LorP) or the first into a PNG at
// 300 dpi, chosen by the file's ending. Gives nothing on success; else a file that could not be
// written (reason Output), the sheet's own problem where its layout failed, or Surface where
// the drawing failed otherwise. first: the first page's first ticket, the cells before it empty.
// Where the run's selection of items ends during a sheet, that sheet is the last.
struct Rendered {
  MaybeProblem problem;
  SheetEnd end = SheetEnd::Complete;  // how the last sheet ended
};
Rendered RenderSheets(SheetRun& run, const std::string& path, long long pages, long long first = 1);

// args: the words after "render".
int RunRenderCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
