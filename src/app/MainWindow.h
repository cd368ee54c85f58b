#pragma once
// MainWindow, the main window: it shows the ticket settings (SettingsModel) in its controls and
// writes the operator's edits into them, and its buttons save, preview, print, copy and close.
// Its controls are built from the table in MainWindowLayout; the runs work on copies of the
// settings and of the item cursor, never on the controls.
//
// Its work is split by job: MainWindow.cpp (loading, activation, the binding between controls
// and settings, Save, Copy, Close), MainWindowControls.cpp (building the controls),
// MainWindowLines.cpp (what the window says in its lines and boxes), MainWindowRuns.cpp
// (Preview, Print, the calibration page, the printer), MainWindowItems.cpp (the item list and
// its cursor) and MainWindowStock.cpp (label stock).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindowLayout.h"
#include "app/SettingsModel.h"
#include "barcode/BarcodePipeline.h"
#include "print/PrintRun.h"
#include "settings/SettingsFile.h"
#include "stock/Grid.h"
#include "stock/Product.h"

class QDialog;
class QLabel;

namespace tagwright {

class ItemCursor;
class ItemWindow;
class PreviewWindow;
class PrinterWindow;
class StockWindow;
class ModifiedTextBox;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Creating the window runs its loading.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Runs when the program's own windows hand over to this one: its first showing, and the
  // preview window closing. The desktop's focus moving between programs is no activation.
  void Activate();

  // The settings the window shows.
  SettingsModel& Model() noexcept { return model_; }
  const TicketSettings& Values() const noexcept { return model_.Values(); }

  // The controls by name, as an operator's typing reaches them (UTF-8 texts); setting a value
  // raises the control's rules when the value changes. A name that is no control's does nothing.
  std::string GetText(std::string_view control) const;
  int GetCheck(std::string_view control) const;
  void SetText(std::string_view control, std::string_view value);
  void SetCheck(std::string_view control, int value);

  QWidget* Control(std::string_view name) const;
  const BarcodePipeline& Pipeline() const noexcept { return pipeline_; }
  bool ModifiedTextShowsBars() const noexcept;

  // Where Save Settings writes and activation reads: VomoSett.txt in the working directory.
  void SetSettingsPath(std::string path) { settingsPath_ = std::move(path); }

  // What "&Close" opens before the main window goes: the farewell window.
  void SetFarewell(std::function<void()> farewell) { farewell_ = std::move(farewell); }

  // Letters of the last save that Windows-1252 cannot hold, by box.
  const std::vector<LostLetters>& LostCharacters() const noexcept { return lost_; }

  // The handlers of the buttons and rules, as the operator's clicks run them.
  void CloseToFarewell();       // "&Close"
  void Save();                  // "&Save Settings"
  void Copy();                  // "Cop&y"
  void Preview();               // "Pre&view"
  void Print();                 // "&Print": NoOfPages pages to the chosen printer
  void OpenPrinterWindow();     // the printer control: the printer window, the list read again
  void PrintCalibrationPage();  // the printer window's "Print calibration page"

  // "Ticket lines…": the window of the lines that the price rules add to an item's ticket and
  // of its 2D code, whose boxes hold settings as the main window's do.
  void OpenTicketLines();
  QWidget* TicketLines() const noexcept;

  // "Label stock…": the label stock window; the stock used there is outlined in the preview.
  void OpenStockWindow();
  StockWindow* Stock() const noexcept;

  // "Items…": opens the item list and attaches its selection, stepped through by < and > and by
  // a sheet's auto-count; closing the item window detaches it again.
  void OpenItemWindow();
  // Where the item list is kept: ItemStore::ConfiguredLocation() unless a test sets another.
  void SetItemsPath(std::string path) { itemsPath_ = std::move(path); }
  // The item window while it is attached, and the cursor over its selection; null standalone.
  ItemWindow* Items() const noexcept;
  ItemCursor* Cursor() const noexcept { return cursor_.get(); }
  // "<" and ">": one item back or forward, handed over into the item boxes.
  void StepBack();
  void StepForward();

  // How Print sends each page: to the print server, unless a test gives its own.
  void SetPageSubmitter(PageSubmitter submit) { submit_ = std::move(submit); }

  // The printer window; it lives as long as the main window.
  PrinterWindow* Printers() const noexcept { return printerWindow_; }
  // "Start at ticket": the cell of the first ticket on the next sheet, from 1.
  int FirstTicket() const;

  // The preview window while it exists: from a Preview until its Close.
  PreviewWindow* OpenPreview() const noexcept;

  // The line that says what the last Save or Print did, in the introduction's place; empty
  // (and the introduction back) after one that failed. Its tool tip holds the whole text
  // where a long path or name had to be shortened.
  QString DoneLine() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // MainWindowControls.cpp
  void BuildControls();
  // The controls of a table on the window `root` (the main window, the ticket lines window).
  void BuildTable(QWidget* root, std::span<const ControlSpec> table, int dpi);
  void ConnectOperatorEdits();

  // MainWindow.cpp
  void Load();
  // An operator's edit of a control: into the settings.
  void Edited(std::string_view control);
  // The settings changed: the controls of the fields that changed show their values, and the
  // window's own rules follow (the barcode again, the pages box, the start ticket's bound).
  void ShowChanges(const FieldSet& changed);
  void ShowField(const SettingsField& field);
  // A box of twips says in its tool tip what its value is in millimetres.
  void ShowInMillimetres(TextField field);
  void RefreshBarcode(bool repaint);
  void ShowResultBoxes();
  void BarcodeFontRule();
  void FillFontLists();
  void FirstTicketRange();

  // MainWindowLines.cpp
  // Under the barcode text: a typed check digit that will not scan. And the "Barcode Typing
  // Error" box for a scanner's whole code typed while the check digit is added.
  void SayCheckDigit();
  // `text` in the done line, `shortened` (a path, a queue's name) cut in its middle where the
  // whole cannot fit; an empty text puts the introduction back.
  void SayDone(const QString& text, const QString& shortened = {});
  // Tells the operator, beside the barcode box, of letters there that no barcode can hold.
  void SayLettersNoBarcodeHolds();
  void ShowHelp(std::string_view icon);

  // MainWindowRuns.cpp
  void ShowPrinter();
  // What Print and the calibration page share: the window's part of a run, with `boxParent`
  // over the "Settings Error" box (and the paper the run prints on into `paperUsed`), and where
  // and how the run prints.
  PrintRunHooks RunHooks(QWidget* boxParent, QString* paperUsed = nullptr);
  PrintRunSetup RunSetup() const;
  // A run of its own: a copy of the settings and of the item cursor.
  SheetRun NewRun() const;

  // MainWindowStock.cpp
  // The stock used: kept in the configuration, named on its control.
  void UseStock(const Product& product);
  void RestoreStock();
  void ShowStock();
  // Another printer chosen: the stock's grid measured anew from its printable area, or a line
  // that says why it cannot be.
  void LayStockOnChosenPrinter();
  // The outlines of the stock's labels on a paper of these printable margins (millimetres).
  std::vector<LabelOutline> StockLabels(const QMarginsF& margins) const;

  // MainWindowItems.cpp
  // A new cursor over the item window's selection, at the item it was at where it can be, its
  // item handed over; and the controls that stepping enables.
  void AttachSelection();
  // The cursor's current item into the item boxes; false where it could not be read (said in
  // a box, and the boxes keep what they had).
  bool HandOver();
  // The cursor to a place in the selection (as far as it reaches), its item handed over; where
  // the item cannot be read, back to where it stood. The item window marks the cursor's item.
  void StepTo(std::size_t position);
  void MarkCurrent();
  void Detach();
  // After a Print: the cursor stands past the items printed, and its item is in the boxes.
  void MovePastPrinted(const SheetRun& run, int pagesSent);

  std::map<std::string, QWidget*, std::less<>> controls_;
  SettingsModel model_;
  ModifiedTextBox* required_ = nullptr;
  BarcodePipeline pipeline_;    // the result boxes' own, kept from run to run as the boxes are
  BarcodeOutcome lastOutcome_;  // of the pipeline's last run
  std::string settingsPath_ = "VomoSett.txt";
  std::vector<LostLetters> lost_;
  bool loading_ = true;
  bool activatedOnce_ = false;
  bool fontListsFilled_ = false;
  bool closeAllowed_ = false;
  std::function<void()> farewell_;
  QPointer<PreviewWindow> preview_;
  double printerTextPoints_ = 0;  // the printer summary's font size on this screen, once scaled
  double checkLinePoints_ = 0;    // the check-digit line's, likewise
  double stockButtonPoints_ = 0;  // the stock control's, likewise
  PrinterState printerState_;     // the printer's orientation, kept from one print run to the next
  PrinterWindow* printerWindow_ = nullptr;
  PageSubmitter submit_ = SubmitPage;
  std::string itemsPath_;
  QPointer<ItemWindow> itemWindow_;
  std::unique_ptr<ItemCursor> cursor_;
  QPointer<StockWindow> stockWindow_;
  QDialog* linesWindow_ = nullptr;  // lives as long as the main window
  bool linesScaled_ = false;
  std::optional<Product> stock_;  // the label stock last used, while the program runs
};

}  // namespace tagwright
