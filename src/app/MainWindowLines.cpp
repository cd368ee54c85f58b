// What the main window says: the line under the barcode text, the letters no barcode holds, the
// done line in the introduction's place, and the help boxes.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolTip>
#include <algorithm>
#include <climits>

#include "app/MainWindow.h"
#include "app/MainWindowControls.h"
#include "app/WindowScaling.h"
#include "barcode/EanCheck.h"
#include "common/Cp1252.h"

namespace tagwright {
namespace {

struct HelpBox {
  std::string_view icon, title, text;
};
constexpr HelpBox kHelpBoxes[] = {
    {"Image4", "Ticket Writer Information",
     "Tagwright prints Barcodes and/or other product labels you select below. Make your selection (some boxes "
     "are populated with typical values - overwrite if required) then press Preview or Print. Any Red text "
     "appears on your ticket (if selected under Print Options) - alter to suit. For Tillora Point-of-Sale users, "
     "fields colored Yellow are auto-linked to your database query."},
    {"Image3", "Select QB Color",
     "Tagwright uses standard QB colors as follows: 0=Black, 1=Blue, 2=Green, 3=Cyan, 4=Red, 5=Magenta, "
     "6=Yellow, 7=White, 8=Gray, 9=LightBlue, 10=LightGreen, 11=LightCyan, 12=LightRed, 13=LightMagenta, "
     "14=LightYellow, 15=BrightWhite."},
    {"Image1", "Barcodes",
     "Note 1: Barcodes print as bars that Tagwright draws itself, or in the barcode font named in the barcode "
     "line's Font Name where that font is installed. Note 2: Click Copy to copy your "
     "barcode to the clipboard (if you wish to use in other applications). Hint: Barcodes may be scanned into "
     "this text box if desired."},
};

}  // namespace

void MainWindow::SayCheckDigit() {
  auto* line = qobject_cast<QLabel*>(Control("CheckDigitLine"));
  const std::optional<char> right =
      RightCheckDigit(pipeline_.Symbology(), pipeline_.BarcodeText(), pipeline_.CheckDigit());
  const QString text = right ? Q(CheckDigitWillNotScan(*right)) : QString();
  if (line->text() != text) {
    line->setText(text);
    line->setToolTip(text);
    if (checkLinePoints_ > 0) RefitText(line, checkLinePoints_);
  }
  // The encoder refuses such a text as it always has; the box says how to type it instead.
  if (!loading_ && TypedWithItsCheckDigit(pipeline_.Symbology(), pipeline_.BarcodeText(), pipeline_.CheckDigit())) {
    QMessageBox box(QMessageBox::Warning, Q(kTypingErrorTitle), Q(kTypingErrorText), QMessageBox::Ok, this);
    box.setInformativeText(Q(TypeWithoutCheckDigit(pipeline_.Symbology())));
    box.exec();
  }
}

QString MainWindow::DoneLine() const {
  const QWidget* line = Control("DoneLine");
  return line->isHidden() ? QString() : line->toolTip();
}

void MainWindow::SayDone(const QString& text, const QString& shortened) {
  auto* intro = qobject_cast<QLabel*>(Control("Label1"));
  auto* line = qobject_cast<QLabel*>(Control("DoneLine"));
  line->setToolTip(text);
  if (text.isEmpty()) {
    line->clear();
    line->hide();
    intro->show();
    return;
  }
  // The introduction's place and its size of letters, as the screen made them.
  line->setGeometry(intro->geometry());
  line->setFont(intro->font());
  const QFontMetrics metrics(line->font(), line);
  const int room = line->contentsRect().width();
  const auto width = [&](const QString& s) {
    return metrics.boundingRect(QRect(0, 0, room, INT_MAX / 4), int(line->alignment()), s).width();
  };
  QString shown = text;
  const qsizetype at = shortened.isEmpty() ? -1 : text.indexOf(shortened);
  const int step = std::max(1, metrics.averageCharWidth());
  for (int keep = room; at >= 0 && keep > 0 && width(shown) > room; keep -= step) {
    shown = QString(text).replace(at, shortened.size(), metrics.elidedText(shortened, Qt::ElideMiddle, keep));
  }
  if (width(shown) > room) shown = metrics.elidedText(shown, Qt::ElideRight, room);
  line->setText(shown);
  intro->hide();
  line->show();
}

void MainWindow::SayLettersNoBarcodeHolds() {
  auto* box = qobject_cast<QLineEdit*>(Control(fields::Text1.Table().control));
  if (box == nullptr) return;
  const QString lost = Q(Utf8ToCp1252Fitted(Values().Text(fields::Text1)).lost);
  if (lost.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // Said at once, beside the box, where the letter was typed; the encoders never see it.
  const QString text =
      QStringLiteral("A barcode holds only the letters of Windows-1252: \u201C%1\u201D cannot be in it.").arg(lost);
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
}

void MainWindow::ShowHelp(std::string_view icon) {
  for (const HelpBox& box : kHelpBoxes)
    if (box.icon == icon) QMessageBox::information(this, Q(box.title), Q(box.text), QMessageBox::Ok);
}

}  // namespace tagwright
