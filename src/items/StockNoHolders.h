#pragma once
// Who holds a stock number now: the item list keeps each stock number once, and a write that
// another till's item took it from is told whose it is.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "items/StoreConnection.h"

namespace tagwright {

// The items that have these stock numbers now, by stock number (read kBatchRows at a time).
std::unordered_map<std::string, std::int64_t> HoldersOf(StoreConnection& store,
                                                        const std::vector<std::string>& stockNos);
// The id of the item with the stock number; 0 where none has it.
std::int64_t HolderOf(StoreConnection& store, const std::string& stockNo);

}  // namespace tagwright
