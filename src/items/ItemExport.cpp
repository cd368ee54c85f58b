/*
 * Passes the header and then each stored item's lines to the file sink as the store reads them, so
 * the whole list's text is never built here.
 */
#include "items/ItemExport.h"

#include "common/WholeFile.h"
#include "items/ItemImport.h"

namespace tagwright {

MaybeProblem ExportItems(const ItemStore& store, std::span<const std::int64_t> ids, const std::string& path) {
  MaybeProblem reading;
  MaybeProblem writing = WriteWholeFile(path, [&](FileSink& sink) {
    std::string line;
    AppendItemHeader(line);
    sink.Write(line);
    reading = store.ForEach(ids, [&](const Item& item) {
      line.clear();
      AppendItemLines(line, item);
      return sink.Write(line);
    });
    // Without this, a list cut short by a failed read would count as fully written and replace the
    // file.
    if (reading) sink.Fail(reading->text);
  });
  // A failed read fails the writing too, so the read's problem goes first to keep its own reason.
  return reading ? reading : writing;
}

}  // namespace tagwright
