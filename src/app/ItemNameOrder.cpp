#include "app/ItemNameOrder.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace tagwright {

std::vector<std::int64_t> InNameOrder(const std::vector<std::pair<std::int64_t, std::string>>& names,
                                      const QCollator& collator) {
  // A sort key of each name once: comparing keys is far cheaper than comparing the names.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(names.size());
  for (const auto& [id, name] : names) keys.push_back(collator.sortKey(QString::fromStdString(name)));
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = keys[a].compare(keys[b]);
    return c != 0 ? c < 0 : names[a].first < names[b].first;
  });
  std::vector<std::int64_t> ids;
  ids.reserve(order.size());
  for (const std::size_t i : order) ids.push_back(names[i].first);
  return ids;
}

MaybeProblem ItemNameOrder::Read(const ItemStore& store) {
  std::vector<std::pair<std::int64_t, std::string>> names;
  if (MaybeProblem problem = store.Names(names)) return problem;
  // The locale the operator sorts by (LC_COLLATE where the system's locale is the program's).
  ids_ = InNameOrder(names, QCollator(QLocale().collation()));
  read_ = true;
  return std::nullopt;
}

bool ItemNameOrder::Of(const std::vector<std::int64_t>& ids, std::vector<std::int64_t>& ordered) const {
  const std::unordered_set<std::int64_t> wanted(ids.begin(), ids.end());
  ordered.clear();
  ordered.reserve(wanted.size());
  for (const std::int64_t id : ids_)
    if (wanted.count(id) != 0) ordered.push_back(id);
  return ordered.size() == wanted.size();
}

}  // namespace tagwright
