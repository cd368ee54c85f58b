#pragma once
// MainWindow, the main window: every ticket setting, the barcode, and the buttons that save,
// preview, print, copy and close. Its controls are built from the table in MainWindowLayout.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/BarcodePipeline.h"
#include "settings/SettingsFile.h"
#include "print/PrintRun.h"
#include "stock/Product.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace tagwright {

class ItemStepper;
class ItemWindow;
class PreviewWindow;
class PrinterWindow;
class StockWindow;
class ModifiedTextBox;

class MainWindow : public QWidget, public SettingsControls {
  Q_OBJECT

 public:
  // Creating the window runs its loading.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Runs when the program's own windows hand over to this one: its first showing, and the
  // preview window closing. The desktop's focus moving between programs is no activation.
  void Activate();

  // The controls by name, as the settings file and the tests address them. Texts are
  // Windows-1252; setting a value raises the control's rule when the value changes.
  std::string GetText(std::string_view control) override;
  // The boxes as they show, letters beyond Windows-1252 too: what the tickets print.
  std::string GetShownText(std::string_view control) override;
  int GetCheck(std::string_view control) override;
  void SetText(std::string_view control, std::string_view value) override;
  void SetCheck(std::string_view control, int value) override;

  QWidget* Control(std::string_view name) const;
  const BarcodePipeline& Pipeline() const noexcept { return pipeline_; }
  bool ModifiedTextShowsBars() const noexcept;

  // Where Save Settings writes and activation reads: VomoSett.txt in the working directory.
  void SetSettingsPath(std::string path) { settingsPath_ = std::move(path); }

  // What "&Close" opens before the main window goes: the farewell window.
  void SetFarewell(std::function<void()> farewell) { farewell_ = std::move(farewell); }

  // Characters of the last save that Windows-1252 cannot hold, by field.
  const std::vector<std::pair<std::string, QString>>& LostCharacters() const noexcept { return lost_; }

  // The handlers of the buttons and rules, as the operator's clicks run them.
  void CloseToFarewell();  // "&Close"
  void Save();           // "&Save Settings"
  void Copy();           // "Cop&y"
  void Preview();        // "Pre&view"
  void Print();          // "&Print": NoOfPages pages to the chosen printer
  void OpenPrinterWindow();     // the printer control: the printer window, the list read again
  void PrintCalibrationPage();  // the printer window's "Print calibration page"

  // "Label stock…": the label stock window; the stock used there is outlined in the preview.
  void OpenStockWindow();
  StockWindow* Stock() const noexcept;

  // "Items…": opens the item list and attaches it as the host, its selection stepped through
  // by < and > and by a sheet's auto-count; closing the item window detaches it again.
  void OpenItemWindow();
  // Where the item list is kept: ItemStore::ConfiguredLocation() unless a test sets another.
  void SetItemsPath(std::string path) { itemsPath_ = std::move(path); }
  // The item window while it is attached, and the host it stands for; null standalone.
  ItemWindow* Items() const noexcept;
  InventoryBrowser* Host() const noexcept;
  // "<" and ">": the host's step back or forward, and the item handed over.
  void StepBack();
  void StepForward();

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
  void BuildControls();
  void Load();
  void ConnectOperatorEdits();
  // The rule of a control whose value changed, by the operator or by an assignment.
  void ControlChanged(std::string_view name);
  void RefreshBarcode(bool repaint);
  void ShowResultBoxes();
  // Under the barcode text: a typed check digit that will not scan. And the "Barcode Typing
  // Error" box for a scanner's whole code typed while the check digit is added.
  void SayCheckDigit();
  // `text` in the done line, `shortened` (a path, a queue's name) cut in its middle where the whole cannot
  // fit; an empty text puts the introduction back.
  void SayDone(const QString& text, const QString& shortened = {});
  void RollRule();
  void SpecialPriceRule();
  void BarcodeFontRule();
  void FillFontLists();
  void FirstTicketRange();
  void ShowPrinter();
  // What Print and the calibration page share: the window's part of a run, with `boxParent`
  // over the "Settings Error" box, and where and how the run prints.
  PrintRunHooks RunHooks(QWidget* boxParent);
  PrintRunSetup RunSetup() const;
  void ShowHelp(std::string_view icon);
  // A new stepper over the item window's selection, at the item it was at where it can be, that
  // hands its item over; and the controls that step enabled.
  void AttachSelection();
  // The current item of the selection into the item boxes; a list that cannot be read is said.
  bool HandOver();  // false where the item could not be read (said in a box)
  // Tells the operator, beside the barcode box, of letters there that no barcode can hold.
  void SayLettersNoBarcodeHolds();
  void Detach();
  QString Encode(const std::string& bytes) const;
  std::string Decode(std::string_view control, const QString& text);

  std::map<std::string, QWidget*, std::less<>> controls_;
  ModifiedTextBox* required_ = nullptr;
  BarcodePipeline pipeline_;
  BarcodeOutcome lastOutcome_;  // of the pipeline's last run
  std::string settingsPath_ = "VomoSett.txt";
  std::vector<std::pair<std::string, QString>> lost_;
  bool loading_ = true;
  bool activatedOnce_ = false;
  bool fontListsFilled_ = false;
  bool closeAllowed_ = false;
  std::function<void()> farewell_;
  QPointer<PreviewWindow> preview_;
  double printerTextPoints_ = 0;  // the printer summary's font size on this screen, once scaled
  double checkLinePoints_ = 0;    // the check-digit line's, likewise
  PrinterState printer_;  // the printer's orientation, kept from one print run to the next
  PrinterWindow* printerWindow_ = nullptr;
  std::string itemsPath_;
  QPointer<ItemWindow> itemWindow_;
  std::unique_ptr<ItemStepper> host_;
  QPointer<StockWindow> stockWindow_;
  std::optional<Product> stock_;  // the label stock last used, while the program runs
};

}  // namespace tagwright
