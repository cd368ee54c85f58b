#pragma once
// The main window's own kinds of control, shared by the files that build and read them.
#include <QCheckBox>
#include <QLineEdit>
#include <QString>
#include <string_view>

namespace tagwright {

class MainWindow;

// A check box with the values 0, 1 and 2 (greyed). Clicks toggle between 0 and 1 only; 2
// comes from a settings file.
class CheckBox3 : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  int Value() const;
  void SetValue(int v);

 protected:
  void nextCheckState() override;
};

// The "Modified Barcode text" box. With "Barcode font?" ticked it shows the barcode as it
// will print: in the barcode font where that font is installed, else as our own bars.
class ModifiedTextBox : public QLineEdit {
 public:
  ModifiedTextBox(QWidget* parent, const MainWindow* window) : QLineEdit(parent), window_(window) {}
  void ShowBars(bool bars);
  bool ShowsBars() const { return bars_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const MainWindow* window_;
  bool bars_ = false;
};

// A text of the program's own (ASCII or UTF-8) for Qt.
inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace tagwright
