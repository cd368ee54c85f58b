#pragma once
// The item window's order of the shop's items: by name as the operator's language sorts names
// (the locale's collation: "Äpfel" beside "Apfel" and "Öl" among the O in German, both after
// "Zucker" in Swedish), the id settling ties. Neither database orders texts so, and the table
// reads its rows a page at a time in its own order, so the order is made here, once, from every
// item's name, and each selection is taken out of it.
#include <QCollator>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/Problem.h"
#include "items/ItemStore.h"

namespace tagwright {

// The ids of the names (UTF-8) in the collator's order.
std::vector<std::int64_t> InNameOrder(const std::vector<std::pair<std::int64_t, std::string>>& names,
                                      const QCollator& collator);

class ItemNameOrder {
 public:
  // Reads every item's name from the list and orders them by the locale's collation as it is
  // now; the order held so far stays where the list cannot be read.
  MaybeProblem Read(const ItemStore& store);
  bool IsRead() const { return read_; }
  // The names changed: the next selection reads them again.
  void Forget() { read_ = false; }

  // Every item of the last reading, in order.
  const std::vector<std::int64_t>& All() const { return ids_; }
  // Of the ids given, those the order holds, in its order; false where it lacked any of them
  // (an item another till added since the names were read).
  bool Of(const std::vector<std::int64_t>& ids, std::vector<std::int64_t>& ordered) const;

 private:
  std::vector<std::int64_t> ids_;
  bool read_ = false;
};

}  // namespace tagwright
