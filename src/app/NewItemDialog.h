#pragma once
// NewItemDialog: the item window's Add. A new item is typed into a box for each of the window's
// columns and stored by "Add" once it can be stored as an import would store it: every text fits
// its field, and it has a stock number or a barcode to know it by. Until then Add stays off and
// the dialog says why; Cancel or Esc stores nothing, so no empty item is ever left in the list.
#include <QDialog>
#include <cstdint>
#include <map>

#include "items/Item.h"
#include "items/ItemStore.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tagwright {

class NewItemDialog : public QDialog {
  Q_OBJECT

 public:
  explicit NewItemDialog(ItemStore& store, QWidget* parent = nullptr);

  QLineEdit* Box(ItemField field) const;
  QPushButton* AddButton() const { return add_; }
  // Why Add is off, or why the list refused the item; empty where it can be added.
  QString Why() const;

  // Add: stores the item and closes, or says why the list refused it and stays.
  void accept() override;

 signals:
  // The item was stored under this id.
  void Added(std::int64_t id);

 private:
  // The item as typed, and why it cannot be stored yet (UTF-8; empty where it can).
  std::string Typed(Item& item) const;
  void Check();

  ItemStore& store_;
  std::map<ItemField, QLineEdit*> boxes_;
  QLabel* why_ = nullptr;
  QPushButton* add_ = nullptr;
};

}  // namespace tagwright
