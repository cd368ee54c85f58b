#pragma once
// Writing stored items out as an item list file, a page of them at a time.
#include <cstdint>
#include <span>
#include <string>

#include "common/Problem.h"
#include "items/ItemStore.h"

namespace tagwright {

// Writes the stored items of ids as an item list file (ItemsToCsv's form, their price histories
// a line for each day) whole or not at all:
// a list that cannot be read leaves the file as it was (reason Database), as does a file that
// cannot be written (reason Output).
MaybeProblem ExportItems(const ItemStore& store, std::span<const std::int64_t> ids, const std::string& path);

}  // namespace tagwright
