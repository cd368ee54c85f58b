#pragma once
// Writes one barcode line as a picture file: SVG, PNG at 300 dpi or PDF, by the file's ending.
#include <string>
#include <string_view>

#include "common/Problem.h"

namespace tagwright {

// Gives nothing on success, else a problem of reason Output that says what went wrong.
MaybeProblem WriteBarcodeFile(const std::string& path, std::string_view symbology, std::string_view fontText,
                              double pointSize);

// True for a file name whose ending names a kind WriteBarcodeFile writes.
bool IsBarcodeFileName(std::string_view path);

}  // namespace tagwright
