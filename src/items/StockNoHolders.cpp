#include "items/StockNoHolders.h"

#include <algorithm>

#include "items/ItemColumns.h"

namespace tagwright {

std::unordered_map<std::string, std::int64_t> HoldersOf(StoreConnection& store,
                                                        const std::vector<std::string>& stockNos) {
  std::unordered_map<std::string, std::int64_t> holders;
  for (std::size_t from = 0; from < stockNos.size(); from += kBatchRows) {
    const std::size_t n = std::min(kBatchRows, stockNos.size() - from);
    QVariantList values;
    for (std::size_t i = from; i < from + n; ++i) values.push_back(ToDb(stockNos[i]));
    std::vector<Item> items;
    if (store.Select(QStringLiteral("SELECT %1 FROM items WHERE stock_no IN (%2)").arg(ReadColumns(), Marks(n)), values,
                     items))
      break;
    for (const Item& item : items) holders.emplace(item.stockNo, item.id);
  }
  return holders;
}

std::int64_t HolderOf(StoreConnection& store, const std::string& stockNo) {
  const auto holders = HoldersOf(store, {stockNo});
  return holders.empty() ? 0 : holders.begin()->second;
}

}  // namespace tagwright
