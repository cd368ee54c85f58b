#pragma once
// The ticket settings the main window shows, with word of every change: the window writes the
// operator's edits into them and shows what a change changed; the label stock window and the
// item hand-over change them the same way. A run takes a copy of the values.
#include <QObject>
#include <functional>
#include <string_view>

#include "settings/TicketSettings.h"

namespace tagwright {

class SettingsModel : public QObject {
  Q_OBJECT

 public:
  explicit SettingsModel(QObject* parent = nullptr) : QObject(parent) {}

  const TicketSettings& Values() const noexcept { return values_; }

  // Sets a field as an edit of its box does (its rules too); says what changed.
  FieldSet Set(TextField field, std::string_view text);
  FieldSet Set(CheckField field, int value);
  // Any change of several fields at once (a restore, a stock, an item); says what changed.
  FieldSet Change(const std::function<FieldSet(TicketSettings&)>& change);

 signals:
  // Raised once a change is done, with every field it changed; never for a change of nothing.
  void Changed(const FieldSet& changed);

 private:
  FieldSet Said(FieldSet changed);

  TicketSettings values_ = TicketSettings::Loaded();
};

}  // namespace tagwright
