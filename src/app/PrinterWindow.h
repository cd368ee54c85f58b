#pragma once
// PrinterWindow, the printer window: the print server's queues with their state, the one that
// Print uses (or the default printer), its paper and resolution, and each printer's calibration
// with the button that prints the calibration page. A choice is kept in the user's
// configuration as soon as it is made, by the queue's name, and the print run prints on it.
#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "print/CupsPrinter.h"
#include "print/PrinterChoice.h"

class QDoubleSpinBox;
class QLabel;
class QThread;
class QTreeWidget;

namespace tagwright {

// Where the next Print goes, in parts: "Printer: NAME" (the default printer marked, and a saved
// choice that is gone named), the paper, the resolution; or the printer and why it cannot be
// asked.
QStringList PrinterSummary(const PrinterPage& page, bool isDefault, const std::string& missing);
// The paper's name within the job's name for it (class_name_size, and what may follow): A4 in
// "iso_a4_210x297mm", Letter in "na_letter_8.5x11in_borderless".
QString PaperName(const std::string& media);
// The paper as the operator knows it: "A4, 210 × 297 mm".
QString PaperText(const PrinterPage& page);
QStringList PrinterSummary(const std::string& queue, const std::string& problem);

// What the print server said of its printers, as the window shows it.
struct PrinterAnswer;

class PrinterWindow : public QDialog {
  Q_OBJECT

 public:
  // Creating the window asks the print server for its printer list, the saved choice's place in
  // it and that printer's paper, on a thread of its own: the window never waits for the server
  // at the program's start. Until the answer is in, the summary says that it is on its way.
  explicit PrinterWindow(QWidget* parent = nullptr);
  // Waits for an answer still on its way (the server's deadline bounds it).
  ~PrinterWindow() override;

  // The chosen printer's queue; "" for the default printer. With a choice saved and the answer
  // of the start still on its way, waits for it, so that Print follows the choice rather than
  // print on the default printer meanwhile.
  std::string ChosenQueue() const;

  // "Refresh": the list again, the saved choice looked up in it anew; the answer of the start,
  // when it is still on its way, is as fresh and is waited for instead.
  void Refresh();
  // Picks a row of the list: 0 is the default printer, row n the list's queue n - 1.
  void Choose(int row);

  // A saved choice that the list no longer holds, so that the default printer prints; "".
  const std::string& MissingPrinter() const noexcept { return missing_; }
  // Where the next Print goes, as the summary's parts.
  const QStringList& Summary() const noexcept { return summary_; }
  // The answer of the start is still on its way.
  bool Asking() const noexcept { return awaited_ != nullptr; }
  // A run found its printer: the summary follows what the server answered. fallback: the run
  // could not follow the choice, so the list is read again.
  void Printed(const PrinterPage& page, const std::string& fallback);

 signals:
  // The choice, or what is known of the chosen printer, changed.
  void ChoiceChanged();
  // "Print calibration page".
  void CalibrationPageRequested();
  // The operator chose another printer (not the answer of the start, nor a refresh).
  void PrinterChosen();

 private:
  // Asks on a thread of its own; the answer comes back to the window's thread.
  void AskInBackground();
  // Takes the answer on its way, waiting for it; false when none is awaited.
  bool Settle();
  void Show(const PrinterAnswer& answer);
  void FillList();
  // The chosen printer's paper, asked now; then shown.
  void ShowChoice();
  void ShowChoice(const PrinterPage& page, const std::string& problem);
  void SaveCalibrationFields();
  // The queue whose calibration the fields show: the chosen one, or the default one.
  std::string CalibratedQueue() const;

  std::vector<PrinterQueue> queues_;
  std::string listProblem_;
  std::string missing_;
  int chosenRow_ = 0;
  QStringList summary_;
  QTreeWidget* list_ = nullptr;
  QLabel* where_ = nullptr;
  QDoubleSpinBox* offsetX_ = nullptr;
  QDoubleSpinBox* offsetY_ = nullptr;
  QDoubleSpinBox* scaleX_ = nullptr;
  QDoubleSpinBox* scaleY_ = nullptr;
  std::unique_ptr<QThread> asker_;          // Qt's, whose per-thread data Qt frees
  std::shared_ptr<PrinterAnswer> awaited_;  // the answer on its way; null when none is
  std::string awaitedChoice_;               // the saved choice it was asked for
};

}  // namespace tagwright
