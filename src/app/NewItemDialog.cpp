#include "app/NewItemDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ItemWindow.h"
#include "items/ItemImport.h"

namespace tagwright {

NewItemDialog::NewItemDialog(ItemStore& store, QWidget* parent) : QDialog(parent), store_(store) {
  setObjectName(QStringLiteral("NewItem"));
  setWindowTitle(QStringLiteral("New Item"));
  auto* form = new QFormLayout;
  for (int column = 0; column < ItemColumnCount(); ++column) {
    const ItemField field = ItemColumnField(column);
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(kItemHeader[static_cast<std::size_t>(field)].data()));
    // A new item makes one ticket a sheet, as an imported one that names no quantity.
    if (field == ItemField::Quantity) box->setText(QString::number(Item().quantity));
    form->addRow(ItemFieldCaption(field), box);
    boxes_.emplace(field, box);
    connect(box, &QLineEdit::textChanged, this, &NewItemDialog::Check);
  }
  why_ = new QLabel(this);
  why_->setObjectName(QStringLiteral("NewItemWhy"));
  why_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  add_ = buttons->addButton(QStringLiteral("&Add"), QDialogButtonBox::AcceptRole);
  add_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &NewItemDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NewItemDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(why_);
  layout->addWidget(buttons);
  Check();
}

QLineEdit* NewItemDialog::Box(ItemField field) const {
  const auto it = boxes_.find(field);
  return it != boxes_.end() ? it->second : nullptr;
}

QString NewItemDialog::Why() const { return why_->text(); }

std::string NewItemDialog::Typed(Item& item) const {
  item = Item();
  for (int column = 0; column < ItemColumnCount(); ++column) {
    const ItemField field = ItemColumnField(column);
    if (std::string why = PutItemField(item, field, boxes_.at(field)->text()); !why.empty()) return why;
  }
  if (std::string why = ItemProblem(item); !why.empty()) return why;
  if (item.stockNo.empty() && item.barcode.empty()) return "The new item " + std::string(kNoItemKey) + ".";
  return {};
}

void NewItemDialog::Check() {
  Item item;
  const std::string why = Typed(item);
  why_->setText(QString::fromStdString(why));
  add_->setEnabled(why.empty());
}

void NewItemDialog::accept() {
  Item item;
  if (!Typed(item).empty()) return;
  if (const MaybeProblem problem = store_.Add(item)) {
    why_->setText(QString::fromStdString(problem->text));
    return;
  }
  emit Added(item.id);
  QDialog::accept();
}

}  // namespace tagwright
