// The printer window and the main window's printer control, offscreen, against the tests' own
// CUPS server: its default queue TagwrightPDF (A4, into "out") and TagwrightLetter (Letter,
// into "out-letter"). Each test leaves the queues as the server's set-up makes them and the
// configuration empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "BoxWatcher.h"
#include "PreviewPixels.h"
#include "TestFolder.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "app/PrinterWindow.h"
#include "app/StockWindow.h"
#include "items/ItemStore.h"
#include "print/TestCups.h"
#include "stock/Grid.h"
#include "tickets/TicketSheet.h"

// Readable failures for texts of the window.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using namespace testing::cups;

const char* const kLetter = "TagwrightLetter";
fs::path LetterOutputDir() { return fs::path(TestCupsFolder()) / "out-letter"; }

class PrinterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing chosen, nothing calibrated and nothing printed, whatever a test before left.
    QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright")).clear();
    ResetQueues();
    Open();
  }
  void TearDown() override {
    window.reset();
    ResetQueues();
  }
  // Both queues there, ready and empty, whatever a test did to them.
  static void ResetQueues() {
    WaitForEmptyQueue();
    EXPECT_EQ(std::system(TestCups("reset").c_str()), 0);
  }
  // The main window as the operator finds it at a start of the program, once the print
  // server's answer, asked on a thread of its own, is in.
  void Open() {
    OpenWithoutWaiting();
    QApplication::processEvents();
    for (int i = 0; i < 1000 && Printers()->Asking(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      QApplication::processEvents();
    }
    ASSERT_FALSE(Printers()->Asking()) << "the print server's answer did not come";
  }
  // The main window at once: the print server's answer comes through the event loop, which has
  // not turned yet.
  void OpenWithoutWaiting() {
    window = std::make_unique<MainWindow>();
    window->SetSettingsPath(dir.Path("VomoSett.txt"));
    window->show();
  }
  PrinterWindow* Printers() { return window->Printers(); }
  QTreeWidget* List() { return Printers()->findChild<QTreeWidget*>(QStringLiteral("Printers")); }
  QString Row(int row, int column) { return List()->topLevelItem(row)->text(column); }
  QString ControlText() {
    return window->Control("PrinterButton")->findChild<QLabel*>(QStringLiteral("PrinterButtonText"))->text();
  }
  QDoubleSpinBox* Field(const char* name) { return Printers()->findChild<QDoubleSpinBox*>(QString::fromLatin1(name)); }
  QSpinBox* FirstTicket() { return qobject_cast<QSpinBox*>(window->Control("FirstTicket")); }
  void Click(QWidget* parent, const char* name) { parent->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
  // The printer window opened from the main window's control, and a row picked in its list.
  void ChooseRow(int row) {
    Click(window.get(), "PrinterButton");
    ASSERT_TRUE(Printers()->isVisible());
    ASSERT_GT(List()->topLevelItemCount(), row);
    List()->setCurrentItem(List()->topLevelItem(row));
  }
  // Print as the operator clicks it, and every job of it through CUPS.
  void Print() {
    window->SetCheck("Check5", 0);  // no barcode line: its font is not installed here
    Click(window.get(), "Command1");
    WaitForEmptyQueue();
  }

  testing::TestFolder dir{"printers"};
  std::unique_ptr<MainWindow> window;
};

TEST_F(PrinterWindowTest, TheChosenQueueGetsTheJobAndTheControlSaysWhere) {
  EXPECT_EQ(Printers()->ChosenQueue(), "");
  EXPECT_TRUE(ControlText().startsWith(QStringLiteral("Printer: TagwrightPDF, the default\nA4, 209.9 × 297 mm\n")))
      << ControlText().toStdString();

  ChooseRow(1);
  // The default printer's row, then the server's queues by name: the three PDF queues and the
  // two label printers.
  ASSERT_EQ(List()->topLevelItemCount(), 6);
  EXPECT_EQ(Row(0, 0), QStringLiteral("The default printer"));
  EXPECT_EQ(Row(0, 3), QStringLiteral("now TagwrightPDF"));
  EXPECT_EQ(Row(1, 0), QStringLiteral("TagwrightLetter"));
  EXPECT_EQ(Row(2, 0), QStringLiteral("TagwrightPDF"));
  EXPECT_EQ(Row(2, 2), QStringLiteral("yes"));
  EXPECT_EQ(Printers()->ChosenQueue(), "TagwrightLetter");
  EXPECT_TRUE(ControlText().startsWith(QStringLiteral("Printer: TagwrightLetter\nLetter, 215.9 × 279.4 mm\n")))
      << ControlText().toStdString();

  // Closing the printer window leaves the main window as it was.
  Click(Printers(), "Close");
  EXPECT_FALSE(Printers()->isVisible());
  EXPECT_TRUE(window->isVisible());

  // The server keeps its finished jobs: one more of them is this Print's.
  const std::string completed = std::string("lpstat -W completed -o ") + kLetter + " | wc -l";
  const int before = std::stoi(Output(completed));
  testing::BoxWatcher boxes;
  Print();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(std::stoi(Output(completed)), before + 1);
  EXPECT_EQ(PrintedFiles(LetterOutputDir()).size(), 1u);
  EXPECT_TRUE(PrintedFiles().empty());
}

TEST_F(PrinterWindowTest, TheListSaysEachQueuesState) {
  const struct {
    const char* command;
    const char* state;
  } cases[] = {{"true", "ready"},
               {"cupsdisable TagwrightLetter", "stopped"},
               {"cupsenable TagwrightLetter && cupsreject TagwrightLetter", "not accepting jobs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(std::system(c.command), 0);
    Click(window.get(), "PrinterButton");  // opening it reads the list again
    EXPECT_EQ(Row(1, 1), QString::fromLatin1(c.state));
  }
}

TEST_F(PrinterWindowTest, ChoiceAndCalibrationSurviveARestartAndLeaveTheSettingsFileAlone) {
  const fs::path settings = dir / "VomoSett.txt";
  window->Save();
  const std::string saved = dir.Read(settings);
  ASSERT_FALSE(saved.empty());

  ChooseRow(1);
  Field("OffsetX")->setValue(1.5);
  Field("OffsetY")->setValue(-20);  // beyond the range: its end
  Field("ScaleY")->setValue(104);
  EXPECT_EQ(Field("OffsetY")->value(), -10);
  Click(Printers(), "CalibrationPage");
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles(LetterOutputDir()).size(), 1u);
  EXPECT_EQ(dir.Read(settings), saved);
  window->Save();
  EXPECT_EQ(dir.Read(settings), saved);

  Open();
  EXPECT_EQ(Printers()->ChosenQueue(), "TagwrightLetter");
  EXPECT_TRUE(ControlText().startsWith(QStringLiteral("Printer: TagwrightLetter\n")));
  EXPECT_EQ(Field("OffsetX")->value(), 1.5);
  EXPECT_EQ(Field("OffsetY")->value(), -10);
  EXPECT_EQ(Field("ScaleX")->value(), 100);
  EXPECT_EQ(Field("ScaleY")->value(), 104);
  // The default printer's calibration is its own.
  List()->setCurrentItem(List()->topLevelItem(0));
  EXPECT_EQ(Field("OffsetX")->value(), 0);
}

// A Print clicked at the start, before the print server's answer is in, follows the choice
// saved: it waits for the answer rather than print on the default printer.
TEST_F(PrinterWindowTest, APrintAtTheStartFollowsTheSavedChoice) {
  ChooseRow(1);
  window.reset();
  OpenWithoutWaiting();
  ASSERT_TRUE(Printers()->Asking());
  testing::BoxWatcher boxes;
  Print();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(PrintedFiles(LetterOutputDir()).size(), 1u);
  EXPECT_TRUE(PrintedFiles().empty());
  EXPECT_FALSE(Printers()->Asking());
  EXPECT_TRUE(ControlText().startsWith(QStringLiteral("Printer: TagwrightLetter\nLetter, ")))
      << ControlText().toStdString();
}

TEST_F(PrinterWindowTest, AChosenQueueDeletedMeanwhilePrintsOnTheDefaultAndSaysSo) {
  ChooseRow(1);
  ASSERT_EQ(std::system("lpadmin -x TagwrightLetter"), 0);
  testing::BoxWatcher boxes;
  Print();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Printer"));
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral(
                "The chosen printer TagwrightLetter is no longer in the printer list, so the default printer prints."));
  EXPECT_EQ(PrintedFiles().size(), 1u);
  EXPECT_EQ(Printers()->ChosenQueue(), "");
  EXPECT_TRUE(
      ControlText().startsWith(QStringLiteral("Printer: TagwrightPDF, the default (TagwrightLetter is gone)\n")))
      << ControlText().toStdString();

  // The next start finds it gone too, and says so before anything prints.
  Open();
  EXPECT_EQ(Printers()->ChosenQueue(), "");
  EXPECT_TRUE(
      ControlText().startsWith(QStringLiteral("Printer: TagwrightPDF, the default (TagwrightLetter is gone)\n")));
}

TEST_F(PrinterWindowTest, StartAtTicketIsShownByPreviewAndBackToOneAfterPrint) {
  window->SetText("Text16", "ACME");
  window->SetText("Combo2", "2");
  window->SetText("Combo4", "2");
  EXPECT_EQ(FirstTicket()->value(), 1);
  EXPECT_EQ(FirstTicket()->maximum(), 4);

  for (const int first : {1, 2}) {
    SCOPED_TRACE(first);
    FirstTicket()->setValue(first);
    Click(window.get(), "Command4");
    const PreviewWindow* preview = window->OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(testing::DarkInFirstCompanyLine(*preview) > 0, first == 1);
    EXPECT_GT(testing::DarkPixels(preview->Image(), preview->ImageDotsPerInch(), 0, 0, 9000, 1500), 0);
    Click(window->OpenPreview(), "Command1");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A run that failed keeps it; one that printed its first page starts the next sheet whole.
  testing::BoxWatcher boxes;
  window->SetText("Combo6", "x");
  Print();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(FirstTicket()->value(), 2);
  window->SetText("Combo6", "1");
  Print();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(FirstTicket()->value(), 1);
  EXPECT_EQ(PrintedFiles().size(), 1u);
}

// After Print, the line in the introduction's place says how many pages went to which queue on
// which paper; a run that failed says no such thing.
TEST_F(PrinterWindowTest, PrintSaysWhatItSentAndAFailedPrintDoesNot) {
  const struct {
    int row;  // the printer list's row chosen first; -1: none, the default printer
    const char* pages;
    const char* line;  // "": none
  } runs[] = {
      {-1, "1", "1 page sent to TagwrightPDF (A4)"},
      {-1, "3", "3 pages sent to TagwrightPDF (A4)"},
      {-1, "x", ""},  // NoOfPages no number: "Settings Error", nothing printed
      {1, "2", "2 pages sent to TagwrightLetter (Letter)"},
  };
  testing::BoxWatcher boxes;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.pages);
    if (run.row >= 0) {
      ChooseRow(run.row);
      Click(Printers(), "Close");
    }
    boxes.shown.clear();
    window->SetText("Combo6", run.pages);
    Print();
    EXPECT_EQ(window->DoneLine().toStdString(), run.line);
    EXPECT_EQ(boxes.shown.size(), *run.line == '\0' ? 1u : 0u);
    EXPECT_EQ(window->Control("DoneLine")->isHidden(), *run.line == '\0');
    EXPECT_EQ(window->Control("Label1")->isHidden(), *run.line != '\0');
  }
  EXPECT_EQ(PrintedFiles().size(), 4u);
  EXPECT_EQ(PrintedFiles(LetterOutputDir()).size(), 2u);

  // A printer that stopped answering: the run fails at its first page.
  ASSERT_EQ(std::system("cupsdisable TagwrightLetter && cupsreject TagwrightLetter"), 0);
  boxes.shown.clear();
  Print();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(window->DoneLine(), QString());
}

// With the item window attached, each run prints the items it handed over and marks them
// printed; the end of the selection ends the run with "No More Items" after its page.
TEST_F(PrinterWindowTest, PrintMarksTheItemsItPrintedAndStopsAtTheEndOfTheSelection) {
  const std::string items = (dir / "items.sqlite").string();
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(items));
    for (const char* name : {"A", "B", "C", "D"}) {
      Item item;
      item.name = name;
      ASSERT_FALSE(store.Add(item));
    }
  }
  window->SetItemsPath(items);
  Click(window.get(), "ItemsButton");
  window->SetText("Combo2", "3");
  window->SetText("Combo4", "1");
  window->SetText("Combo27", "1");
  const struct {
    std::vector<std::string> leftUnprinted;
    bool noMoreItems;
  } runs[] = {{{"D"}, false}, {{}, true}};
  testing::BoxWatcher boxes;
  for (const auto& run : runs) {
    boxes.shown.clear();
    Print();
    ASSERT_EQ(boxes.shown.size(), run.noMoreItems ? 1u : 0u);
    if (run.noMoreItems) {
      EXPECT_EQ(boxes.shown[0].title.toStdString(), kNoMoreItemsTitle);
    }
    ItemStore store;
    ASSERT_FALSE(store.Open(items));
    std::vector<Item> unprinted;
    ASSERT_FALSE(store.ChangedSincePrinted(unprinted));
    std::vector<std::string> names;
    for (const Item& item : unprinted) names.push_back(item.name);
    EXPECT_EQ(names, run.leftUnprinted);
  }
  EXPECT_EQ(PrintedFiles().size(), 2u);
}

// The label stock used is kept across starts and named on its control; choosing a printer whose
// paper has other margins lays its grid out again from that printer's printable area, and the
// calibration page outlines the stock's labels (not the grid's cells) and says where it went.
TEST_F(PrinterWindowTest, TheStockIsKeptLaidOutAgainAndOutlinedOnTheCalibrationPage) {
  Click(window.get(), "StockButton");
  StockWindow* stock = window->Stock();
  ASSERT_NE(stock, nullptr);
  stock->SetSearch(QStringLiteral("L7160"));
  ASSERT_NE(stock->Chosen(), nullptr);
  stock->UseChosen();
  stock->close();
  const auto stockControl = [this] {
    return qobject_cast<QPushButton*>(window->Control("StockButton"))->text().toStdString();
  };
  EXPECT_EQ(stockControl(), "Label stock: Avery L7160\u2026");
  const std::string left = window->Values().Text(fields::LSM), top = window->Values().Text(fields::TSM);

  // TagwrightPDFMargins: A4 too, with 10 mm (567 twips) unprintable at every edge.
  ChooseRow(3);
  ASSERT_EQ(Printers()->ChosenQueue(), "TagwrightPDFMargins");
  EXPECT_EQ(std::stoi(window->Values().Text(fields::LSM)), std::stoi(left) - 567);
  EXPECT_EQ(std::stoi(window->Values().Text(fields::TSM)), std::stoi(top) - 567);
  EXPECT_EQ(window->DoneLine().toStdString(), "Avery L7160 laid out for the printable area of TagwrightPDFMargins");

  // The calibration page: the labels' right edges (63.5 mm wide, 2.5 mm apart), not the cells'.
  Click(Printers(), "CalibrationPage");
  WaitForEmptyQueue();
  EXPECT_EQ(window->DoneLine().toStdString(), "Calibration page sent to TagwrightPDFMargins (A4)");
  const std::vector<fs::path> pages = PrintedFiles(fs::path(TestCupsFolder()) / "out-margins");
  ASSERT_EQ(pages.size(), 1u);
  const fs::path raster = dir / "calibration";
  Output("pdftoppm -r 254 -gray -singlefile '" + pages[0].string() + "' '" + raster.string() + "'");
  const QImage page(QString::fromStdString(raster.string() + ".pgm"));
  ASSERT_FALSE(page.isNull());
  // At 254 dpi, 10 dots a millimetre; the first label from the paper's corner as the stock has it,
  // a line through the middle of the first row of labels.
  const Product& l7160 = *stock->Chosen();
  const LabelOutline first = LabelOutlines(l7160, {})[0];
  const int y = static_cast<int>((first.top + first.height / 2) / 1440 * 254);
  const auto darkAround = [&page, y](double twips) {
    const int x = static_cast<int>(twips / 1440 * 254 + 0.5);
    for (int dx = -3; dx <= 3; ++dx)
      if (qGray(page.pixel(x + dx, y)) < 128) return true;
    return false;
  };
  // A cell of the grid ends where the next label begins, a label 2.5 mm before it.
  EXPECT_TRUE(darkAround(first.left + first.width)) << "no label's edge";
  EXPECT_FALSE(darkAround(first.left + first.width + 0.6 * 1440 / 25.4)) << "a line in the gap";

  // At the next start the stock is still the one in use.
  Open();
  EXPECT_EQ(stockControl(), "Label stock: Avery L7160\u2026");
}

// A print whose second page the print server refuses marks printed exactly the items of the
// first page, the one it took: the others stay "changed since last printed".
TEST_F(PrinterWindowTest, APageThePrintServerRefusedLeavesItsItemsUnprinted) {
  const std::string items = (dir / "items.sqlite").string();
  std::vector<std::string> names;
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(items));
    for (int i = 1; i <= 40; ++i) {
      Item item;
      item.name = "Item " + std::to_string(100 + i);
      ASSERT_FALSE(store.Add(item));
      names.push_back(item.name);
    }
  }
  window->SetItemsPath(items);
  Click(window.get(), "ItemsButton");
  window->SetText("Combo27", "1");  // one ticket an item: 18 items on a 3 x 6 page, 40 in the list
  window->SetText("Combo6", "2");
  int pages = 0;
  window->SetPageSubmitter([&pages](const PrinterPage& page, const QByteArray& pdf, const std::string& title) {
    if (++pages == 2) return MaybeProblem(Problem{Problem::Reason::Printer, "the printer jammed"});
    return SubmitPage(page, pdf, title);
  });
  testing::BoxWatcher boxes;
  Print();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].informativeText.toStdString(),
            "Page 2 did not print: the printer jammed. The pages before it were printed.");
  ItemStore store;
  ASSERT_FALSE(store.Open(items));
  std::vector<Item> unprinted;
  ASSERT_FALSE(store.ChangedSincePrinted(unprinted));
  std::vector<std::string> left;
  for (const Item& item : unprinted) left.push_back(item.name);
  EXPECT_EQ(left, std::vector<std::string>(names.begin() + 18, names.end()));
  EXPECT_EQ(PrintedFiles().size(), 1u);
}

// A preview with an item list attached steps through a copy of the selection: afterwards the
// boxes show the item they showed before, and Print prints exactly the tickets the preview drew,
// the same item in each cell (told apart by the width of their names, and read back from the page
// the print server wrote).
TEST_F(PrinterWindowTest, PrintAfterPreviewPrintsWhatThePreviewDrew) {
  const std::vector<std::string> names = {"I", "WW", "WWW", "WWWW", "WWWWW", "WWWWWW", "X"};
  const std::string items = (dir / "items.sqlite").string();
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(items));
    for (const std::string& name : names) {
      Item item;
      item.name = name;
      ASSERT_FALSE(store.Add(item));
    }
  }
  window->SetItemsPath(items);
  Click(window.get(), "ItemsButton");
  // The item's name alone on each ticket, in cells 2000 twips apart across and 1500 down.
  for (const char* check : {"Check25", "Check4", "Check11", "Check6", "Check7", "Check8", "Check9", "Check5"})
    window->SetCheck(check, 0);
  window->SetText("Combo2", "3");
  window->SetText("Combo4", "2");
  window->SetText("Text7", "1500");
  window->SetText("Combo27", "1");
  ASSERT_EQ(window->GetText("Text2"), names[0]);

  Click(window.get(), "Command4");
  PreviewWindow* preview = window->OpenPreview();
  ASSERT_NE(preview, nullptr);
  std::vector<int> dark;
  for (int cell = 0; cell < 6; ++cell)
    dark.push_back(testing::DarkPixels(preview->Image(), preview->ImageDotsPerInch(), 500 + cell % 3 * 2000,
                                       500 + cell / 3 * 1500, 1900, 1400));
  // Names ever wider, cell by cell: the first six items in their order.
  for (std::size_t i = 1; i < dark.size(); ++i) EXPECT_GT(dark[i], dark[i - 1]) << "cell " << i;
  preview->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  QApplication::processEvents();
  EXPECT_EQ(window->GetText("Text2"), names[0]) << "the preview moved the window's item";

  Print();
  const std::vector<fs::path> printed = PrintedFiles();
  ASSERT_EQ(printed.size(), 1u);
  std::istringstream words(Output("pdftotext '" + printed[0].string() + "' -"));
  std::vector<std::string> onPage;
  for (std::string word; words >> word;) onPage.push_back(word);
  EXPECT_EQ(onPage, std::vector<std::string>(names.begin(), names.begin() + 6));
  // Print moved the window past what it printed.
  EXPECT_EQ(window->GetText("Text2"), names[6]);
}

}  // namespace
}  // namespace tagwright
