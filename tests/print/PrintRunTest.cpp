// Print against a real CUPS server, the tests' own (test-cupsd.sh): its queue "TagwrightPDF",
// the default, runs the print server's filters for a PDF-writer driver and writes each job as
// a PDF file of its own into the server's "out" folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTransform>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "BoxWatcher.h"
#include "TestFolder.h"
#include "app/MainWindow.h"
#include "barcodeqt/BarDrawing.h"
#include "cli/PrintCommand.h"
#include "cli/RenderCommand.h"
#include "items/ItemCursor.h"
#include "items/ItemStore.h"
#include "items/ItemsTestFolder.h"
#include "print/PrintRun.h"
#include "print/TestCups.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"
#include "stock/StockChoice.h"
#include "tickets/SheetRun.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using namespace testing::cups;

// Once CUPS is done, no page of the test came out.
void ExpectNothingPrinted() {
  WaitForEmptyQueue();
  EXPECT_TRUE(PrintedFiles().empty());
}

std::string PdfInfo(const fs::path& file, const std::string& key) {
  std::istringstream lines(Output("pdfinfo '" + file.string() + "'"));
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(key + ":")) {
      const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  return "";
}

std::string ProblemText(const PrintRunResult& result) { return result.problem ? result.problem->text : ""; }

// The hooks of a run, counted.
struct Calls {
  int busy = 0, settingsError = 0, beep = 0, normal = 0;
  std::string detail;  // what the last Settings Error said beside the message
  std::vector<QByteArray> pages;
  PrintRunHooks Hooks() {
    PrintRunHooks h;
    h.busy = [this] { ++busy; };
    h.settingsError = [this](const std::string& d) {
      ++settingsError;
      detail = d;
    };
    h.beep = [this] { ++beep; };
    h.normal = [this] { ++normal; };
    h.pageBuilt = [this](const QByteArray& pdf) { pages.push_back(pdf); };
    return h;
  }
};

// One small ticket per sheet with a company line, in a font that is installed.
void OneTicket(TicketSettings& s) {
  s.Set(fields::Across, "1");
  s.Set(fields::Down, "1");
  s.Set(fields::Company, "ACME");
  for (const FontFields& set : kFontSets) s.Set(set.name, "DejaVu Sans");
  s.Set(fields::BC, 0);  // no barcode line: its font is not installed here
}

// A print run of its own on a copy of the settings, without items.
PrintRunResult PrintSheets(const TicketSettings& settings, PrinterState& printer, const PrintRunHooks& hooks,
                           const PrintRunSetup& setup = {}) {
  SheetRun run(settings);
  return RunPrint(run, printer, hooks, setup);
}

// A run that failed: the one "Settings Error", no beep, the pointer back, `sent` pages sent.
void ExpectFailedRun(const PrintRunResult& result, const Calls& calls, int sent) {
  EXPECT_TRUE(result.Failed());
  EXPECT_EQ(result.pagesSent, sent);
  EXPECT_EQ(calls.settingsError, 1);
  EXPECT_EQ(calls.beep, 0);
  EXPECT_EQ(calls.normal, 1);
}

class PrintRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WaitForEmptyQueue();
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
    OneTicket(settings);
  }
  void TearDown() override { cupsSetServer(nullptr); }

  void ExpectEachExchangeBounded(const std::string& server);

  testing::TestFolder dir{"print"};
  TicketSettings settings = TicketSettings::Loaded();
  PrinterState printer;
  Calls calls;
};

TEST_F(PrintRunTest, ThreePortraitPagesAreThreeJobsOfOnePortraitPage) {
  settings.Set(fields::NoOfPages, "3");
  settings.Set(fields::LorP, "Portrait");
  const PrintRunResult result = PrintSheets(settings, printer, calls.Hooks());
  EXPECT_FALSE(result.Failed()) << ProblemText(result);
  EXPECT_EQ(result.pagesSent, 3);
  EXPECT_EQ(calls.busy, 1);
  EXPECT_EQ(calls.beep, 1);
  EXPECT_EQ(calls.normal, 1);
  EXPECT_EQ(calls.settingsError, 0);
  WaitForEmptyQueue();
  const std::vector<fs::path> files = PrintedFiles();
  ASSERT_EQ(files.size(), 3u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    EXPECT_EQ(PdfInfo(f, "Pages"), "1");
    EXPECT_EQ(PdfInfo(f, "Page rot"), "0");
    EXPECT_TRUE(PdfInfo(f, "Page size").starts_with("595 x 842")) << PdfInfo(f, "Page size");
  }
}

TEST_F(PrintRunTest, TheSheetIsLaidOutOnThePageAtItsMargins) {
  settings.Set(fields::LorP, "Portrait");
  PrintSheets(settings, printer, calls.Hooks());
  ASSERT_EQ(calls.pages.size(), 1u);
  const std::string file = dir.Write("page.pdf", calls.pages[0].toStdString());
  const std::string boxes = Output("pdftotext -bbox '" + file + "' -");
  // <word xMin="25.000000" yMin="..." ...>ACME</word>: 500 twips from the paper's left edge.
  const std::size_t word = boxes.find(">ACME</word>");
  ASSERT_NE(word, std::string::npos) << boxes;
  const std::size_t start = boxes.rfind("<word", word);
  const double xMin = std::stod(boxes.substr(boxes.find("xMin=\"", start) + 6));
  const double yMin = std::stod(boxes.substr(boxes.find("yMin=\"", start) + 6));
  EXPECT_NEAR(xMin, 25, 2);
  EXPECT_GT(yMin, 24);
  EXPECT_LT(yMin, 60);
  WaitForEmptyQueue();
}

// The second ticket of the row stands one column pitch (2000 twips, 100 points) further right.
TEST_F(PrintRunTest, TheSecondColumnStandsOneColumnPitchFurther) {
  settings.Set(fields::Across, "2");
  settings.Set(fields::LorP, "Portrait");
  PrintSheets(settings, printer, calls.Hooks());
  ASSERT_EQ(calls.pages.size(), 1u);
  const std::string file = dir.Write("columns.pdf", calls.pages[0].toStdString());
  const std::string boxes = Output("pdftotext -bbox '" + file + "' -");
  std::vector<double> lefts;
  for (std::size_t at = boxes.find(">ACME</word>"); at != std::string::npos; at = boxes.find(">ACME</word>", at + 1)) {
    const std::size_t start = boxes.rfind("<word", at);
    lefts.push_back(std::stod(boxes.substr(boxes.find("xMin=\"", start) + 6)));
  }
  ASSERT_EQ(lefts.size(), 2u) << boxes;
  EXPECT_NEAR(lefts[0], 25, 2);
  EXPECT_NEAR(lefts[1], 125, 2);
  WaitForEmptyQueue();
}

// The barcode line of a printed sheet, as the printer's queue wrote it, read back by zbarimg at
// 300 dpi: our own bars at the default 24 points, as "b28n" is not installed.
TEST_F(PrintRunTest, PrintedBarcodesScan) {
  const struct {
    const char* type;
    const char* text;
    const char* read;
  } cases[] = {{"EAN-13", "590123412345", "EAN-13:5901234123457"},
               {"UPC-A", "03600029145", "UPC-A:036000291452"},
               {"Code 128 - type B", "Tag-1234", "CODE-128:Tag-1234"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    settings.Set(fields::T1, c.type);
    settings.Set(fields::Text1, c.text);
    settings.Set(fields::BC, 1);
    settings.Set(fields::FN5, "b28n");
    settings.Set(fields::LorP, "Portrait");
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
    const PrintRunResult result = PrintSheets(settings, printer, calls.Hooks());
    ASSERT_FALSE(result.Failed()) << ProblemText(result);
    WaitForEmptyQueue();
    const std::vector<fs::path> files = PrintedFiles();
    ASSERT_EQ(files.size(), 1u);
    const fs::path png = dir / "printed";
    Output("pdftoppm -r 300 -png -singlefile '" + files[0].string() + "' '" + png.string() + "'");
    const std::string read = Output("zbarimg --nodbus -q -Supca.enable '" + png.string() + ".png'");
    EXPECT_EQ(read, std::string(c.read) + "\n");
  }
}

// A printed page as a grey picture at `dpi`.
QImage Rasterised(const fs::path& pdf, double dpi) {
  const testing::TestFolder dir("raster");
  const fs::path raster = dir / "printed";
  Output("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile '" + pdf.string() + "' '" + raster.string() + "'");
  return QImage(QString::fromStdString(raster.string() + ".pgm"));
}

// Where ink starts along one direction of a picture: the start of each run of lines with ink,
// runs closer than `gap` pixels counting as one (the bars of one barcode).
std::vector<int> InkStarts(const QImage& image, bool columns, int gap) {
  const int length = columns ? image.width() : image.height();
  const int across = columns ? image.height() : image.width();
  std::vector<int> starts;
  int last = -gap - 1;
  for (int i = 0; i < length; ++i) {
    bool ink = false;
    for (int j = 0; j < across && !ink; ++j) ink = qGray(columns ? image.pixel(i, j) : image.pixel(j, i)) < 128;
    if (!ink) continue;
    if (i - last > gap) starts.push_back(i);
    last = i;
  }
  return starts;
}

// Sheets of Code 39 barcodes, one per ticket and nothing else, printed on the PDF queues and
// read where the operator meets them: the PDF that the print server wrote, rasterised at
// 300 dpi and, for landscape, turned back upright.
class PrintedSheetTest : public PrintRunTest {
 protected:
  static constexpr double kLeft = 850, kTop = 1100, kColumn = 3240, kRow = 2880;  // twips
  static constexpr double kDpi = 300;
  static constexpr double kHalfMillimetre = 0.5 / 25.4 * kDpi;  // pixels
  static double Pixels(double twips) { return twips / 1440 * kDpi; }
  static double PixelsOfMillimetres(double mm) { return mm / 25.4 * kDpi; }

  void SetUp() override {
    PrintRunTest::SetUp();
    Grid(kLeft, kTop, kColumn, kRow, 3, 2);
    for (const CheckField line :
         {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET, fields::NPIT})
      settings.Set(line, 0);
    settings.Set(fields::T1, "Code 39");
    settings.Set(fields::Text1, "TAG42");
    settings.Set(fields::BC, 1);
    settings.Set(fields::FN5, "b28n");  // not installed: our own bars
    settings.Set(fields::LorP, "Portrait");
  }

  void Grid(double left, double top, double column, double row, int across, int down) {
    settings.Set(fields::LSM, std::to_string(left));
    settings.Set(fields::TSM, std::to_string(top));
    settings.Set(fields::GBC, std::to_string(column));
    settings.Set(fields::GBR, std::to_string(row));
    settings.Set(fields::Across, std::to_string(across));
    settings.Set(fields::Down, std::to_string(down));
  }

  // The bars start after Code 39's quiet zone of 10 modules, a module being whole dots of the
  // queue's resolution: in twips.
  static double QuietZone(const std::string& queue) {
    PrinterPage page;
    EXPECT_FALSE(QueryPrinterPage(queue, page));
    BarLineStyle style;
    style.deviceDotsPerInch = page.dotsPerInch;
    return 10 * MetricsFor(style).module;
  }

  // Runs `run` and gives the pages that came out of the queue's folder, in the order printed.
  std::vector<QImage> Printed(const std::string& out, const std::function<PrintRunResult()>& run,
                              const std::string& paper = "595 x 842 pts (A4)") {
    const fs::path folder = fs::path(TestCupsFolder()) / out;
    for (const fs::path& f : PrintedFiles(folder)) fs::remove(f);
    const PrintRunResult result = run();
    EXPECT_FALSE(result.Failed()) << ProblemText(result);
    WaitForEmptyQueue();
    std::vector<fs::path> files = PrintedFiles(folder);
    // job-N.pdf: by the job's number.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
      return std::stoi(a.stem().string().substr(4)) < std::stoi(b.stem().string().substr(4));
    });
    std::vector<QImage> pages;
    for (const fs::path& f : files) {
      EXPECT_EQ(PdfInfo(f, "Page size"), paper);
      QImage sheet = Rasterised(f, kDpi);
      EXPECT_LT(sheet.width(), sheet.height()) << "the paper comes out portrait";
      // The landscape sheet lies with its top along the paper's left edge: turned back clockwise.
      if (settings.Text(fields::LorP) == "Landscape") sheet = sheet.transformed(QTransform().rotate(90));
      pages.push_back(sheet);
    }
    return pages;
  }

  std::vector<QImage> PrintedOn(const std::string& queue, const std::string& out, const std::string& paper,
                                PrintRunSetup setup = {}) {
    setup.queue = queue;
    return Printed(
        out, [&] { return PrintSheets(settings, printer, calls.Hooks(), setup); }, paper);
  }

  // Whether a cell's box (twips from the page's top-left corner) holds any ink.
  static bool Inked(const QImage& page, double left, double top, double width, double height) {
    for (int y = static_cast<int>(Pixels(top)); y < static_cast<int>(Pixels(top + height)); ++y)
      for (int x = static_cast<int>(Pixels(left)); x < static_cast<int>(Pixels(left + width)); ++x)
        if (qGray(page.pixel(x, y)) < 128) return true;
    return false;
  }
};

// The first ticket's left and top edges and both pitches are where the settings put them, within
// half a millimetre, on A4 and on Letter, portrait and landscape, whatever the server's idea of
// a default paper.
TEST_F(PrintedSheetTest, PrintedSheetIsTrueToSize) {
  const struct {
    const char* queue;
    const char* out;
    const char* paper;  // pdfinfo's page size of the paper that came out
  } queues[] = {{"TagwrightPDF", "out", "595 x 842 pts (A4)"},
                {"TagwrightLetter", "out-letter", "612 x 792 pts (letter)"}};
  for (const auto& q : queues) {
    for (const char* orientation : {"Portrait", "Landscape"}) {
      SCOPED_TRACE(std::string(q.queue) + " " + orientation);
      settings.Set(fields::LorP, orientation);
      const std::vector<QImage> pages = PrintedOn(q.queue, q.out, q.paper);
      ASSERT_EQ(pages.size(), 1u);
      const std::vector<int> columns = InkStarts(pages[0], true, 60), rows = InkStarts(pages[0], false, 60);
      ASSERT_EQ(columns.size(), 3u);
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_NEAR(columns[0], Pixels(kLeft + QuietZone(q.queue)), kHalfMillimetre);
      EXPECT_NEAR(rows[0], Pixels(kTop), kHalfMillimetre);
      EXPECT_NEAR(columns[1] - columns[0], Pixels(kColumn), kHalfMillimetre);
      EXPECT_NEAR(columns[2] - columns[1], Pixels(kColumn), kHalfMillimetre);
      EXPECT_NEAR(rows[1] - rows[0], Pixels(kRow), kHalfMillimetre);
    }
  }
}

// A calibration of +2.0 mm / -1.5 mm moves every printed ticket by that much, and the same
// sheet rendered to a file stays where it was.
TEST_F(PrintedSheetTest, CalibrationMovesThePrintedTicketsOnly) {
  const std::vector<QImage> plain = PrintedOn("TagwrightPDF", "out", "595 x 842 pts (A4)");
  PrintRunSetup setup;
  setup.calibration = [](const std::string& queue) {
    EXPECT_EQ(queue, "TagwrightPDF");
    return Calibration{2.0, -1.5, 100, 100, {}};
  };
  const std::vector<QImage> moved = PrintedOn("TagwrightPDF", "out", "595 x 842 pts (A4)", setup);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(moved.size(), 1u);
  const std::vector<int> columns = InkStarts(plain[0], true, 60), rows = InkStarts(plain[0], false, 60);
  const std::vector<int> movedColumns = InkStarts(moved[0], true, 60), movedRows = InkStarts(moved[0], false, 60);
  ASSERT_EQ(movedColumns.size(), 3u);
  ASSERT_EQ(movedRows.size(), 2u);
  constexpr double kFifthMillimetre = 0.2 / 25.4 * kDpi;  // half a 203-dpi dot and a pixel
  for (std::size_t c = 0; c < 3; ++c)
    EXPECT_NEAR(movedColumns[c] - columns[c], PixelsOfMillimetres(2.0), kFifthMillimetre) << "column " << c;
  for (std::size_t r = 0; r < 2; ++r)
    EXPECT_NEAR(movedRows[r] - rows[r], PixelsOfMillimetres(-1.5), kFifthMillimetre) << "row " << r;

  // render knows no printer: a calibration kept for the queue does not reach it.
  const fs::path before = dir / "render-before.png";
  const fs::path after = dir / "render-after.png";
  SheetRun beforeRun(settings), afterRun(settings);
  ASSERT_FALSE(RenderSheets(beforeRun, before.string(), 1).problem);
  SaveCalibration("TagwrightPDF", Calibration{2.0, -1.5, 100, 100, {}});
  ASSERT_FALSE(RenderSheets(afterRun, after.string(), 1).problem);
  SaveCalibration("TagwrightPDF", Calibration{});
  EXPECT_EQ(QImage(QString::fromStdString(before.string())), QImage(QString::fromStdString(after.string())));
}

// Started at ticket 5 of a 3 × 6 sheet, the first printed page leaves exactly its first four
// cells empty, and the second page starts at cell 1 again.
TEST_F(PrintedSheetTest, AUsedSheetStartsAtTheFirstTicketOnPageOneOnly) {
  Grid(kLeft, kTop, kColumn, 1440, 3, 6);
  settings.Set(fields::NoOfPages, "2");
  PrintRunSetup setup;
  setup.firstTicket = 5;
  const std::vector<QImage> pages = PrintedOn("TagwrightPDF", "out", "595 x 842 pts (A4)", setup);
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t p = 0; p < 2; ++p) {
    for (int cell = 0; cell < 18; ++cell) {
      const bool expected = p == 1 || cell >= 4;
      EXPECT_EQ(Inked(pages[p], kLeft + (cell % 3) * kColumn, kTop + (cell / 3) * 1440.0, kColumn, 1440), expected)
          << "page " << p + 1 << ", cell " << cell + 1;
    }
  }
}

// EAN-13 as zbarimg reads it: the twelve digits and their check digit.
std::string Ean13Read(const std::string& twelve) {
  int sum = 0;
  for (std::size_t i = 0; i < twelve.size(); ++i) sum += (twelve[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return "EAN-13:" + twelve + std::to_string((10 - sum % 10) % 10) + "\n";
}

// tagwright-cli print --items on a 3 x 2 sheet, one ticket per item, the barcode line only:
// each printed cell, cut out on its own (zbarimg names a code once per picture), carries its
// own item's barcode. Where the selection ends during a sheet, the pages before it print, that
// page prints up to the end, and nothing after it; either way every item is then printed.
TEST_F(PrintedSheetTest, EachTicketOfAnItemSelectionCarriesItsOwnItem) {
  const struct {
    int items;
    const char* pages;                    // NoOfPages
    std::vector<std::vector<int>> cells;  // per page, the item of each cell; -1: empty
    bool noMoreItems;
  } cases[] = {
      {6, "1", {{0, 1, 2, 3, 4, 5}}, false},
      // The count restarts with each sheet: the item current as a sheet begins opens it again.
      {8, "3", {{0, 1, 2, 3, 4, 5}, {5, 6, 7, -1, -1, -1}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items");
    const fs::path db = dir / ("items-" + std::to_string(c.items) + ".sqlite");
    std::vector<std::string> codes;
    {
      ItemStore store;
      ASSERT_FALSE(store.Open(db.string()));
      for (int i = 0; i < c.items; ++i) {
        Item item;
        item.barcode = "59012341234" + std::to_string(i);
        item.name = "Item " + std::to_string(i);
        item.stockNo = "S" + std::to_string(i);
        item.symbology = "EAN-13";
        ASSERT_FALSE(store.Add(item));
        codes.push_back(Ean13Read(item.barcode));
      }
    }
    settings.Set(fields::NoOfPages, c.pages);
    const fs::path settingsFile = dir / "item-sheet.txt";
    ASSERT_FALSE(SaveSettings(settings, settingsFile.string()).problem);
    std::string err;
    const std::vector<QImage> pages = Printed("out", [&] {
      std::ostringstream out, errors;
      const std::vector<std::string> args{"--settings", settingsFile.string(), "--items",
                                          db.string(),  "--auto-count",        "1"};
      EXPECT_EQ(RunPrintCommand(args, out, errors), 0);
      err = errors.str();
      return PrintRunResult{};
    });
    ASSERT_EQ(pages.size(), c.cells.size()) << err;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (int cell = 0; cell < 6; ++cell) {
        const int item = c.cells[p][static_cast<std::size_t>(cell)];
        const QImage cut = pages[p].copy(static_cast<int>(Pixels(kLeft + (cell % 3) * kColumn)),
                                         static_cast<int>(Pixels(kTop + (cell / 3) * kRow)),
                                         static_cast<int>(Pixels(kColumn)), static_cast<int>(Pixels(kRow)));
        const fs::path png = dir / "cell.png";
        ASSERT_TRUE(cut.save(QString::fromStdString(png.string())));
        EXPECT_EQ(Output("zbarimg --nodbus -q '" + png.string() + "'"),
                  item < 0 ? "" : codes[static_cast<std::size_t>(item)])
            << "page " << p + 1 << ", cell " << cell + 1;
      }
    }
    const std::size_t said = err.find(kNoMoreItemsText);
    EXPECT_EQ(said != std::string::npos, c.noMoreItems) << err;
    if (said != std::string::npos) {
      EXPECT_EQ(err.find(kNoMoreItemsText, said + 1), std::string::npos) << "said once";
    }
    ItemStore store;
    ASSERT_FALSE(store.Open(db.string()));
    std::vector<Item> changed;
    ASSERT_FALSE(store.ChangedSincePrinted(changed));
    EXPECT_TRUE(changed.empty()) << changed.size() << " items not marked printed";
  }
}

// Items stored before their barcodes were checked (or by another program): one its symbology
// refuses, one of a symbology none of the window's. The run prints the others, names these two
// on standard error, ends with status 1 and leaves them "changed since last printed", where it
// printed "Incorrect number of digits" or the item before's barcode, said nothing and marked
// them printed.
TEST_F(PrintedSheetTest, ItemsWhoseBarcodeCannotBePrintedAreSaidAndNotMarked) {
  const fs::path db = dir / "items-refused.sqlite";
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(db.string()));
    Item good;
    good.barcode = "590123412345";
    good.stockNo = "G1";
    good.symbology = "EAN-13";
    ASSERT_FALSE(store.Add(good));
  }
  RunSqlAt(db.string(), {"INSERT INTO items (barcode, stock_no, symbology) VALUES ('ABC', 'B2', 'EAN-13'),"
                         " ('590123412345', 'N3', 'NoSuch')"});
  settings.Set(fields::NoOfPages, "1");
  const fs::path settingsFile = dir / "item-sheet.txt";
  ASSERT_FALSE(SaveSettings(settings, settingsFile.string()).problem);
  std::string err;
  const std::vector<QImage> pages = Printed("out", [&] {
    std::ostringstream out, errors;
    const std::vector<std::string> args{"--settings", settingsFile.string(), "--items",
                                        db.string(),  "--auto-count",        "1"};
    EXPECT_EQ(RunPrintCommand(args, out, errors), 1);
    err = errors.str();
    return PrintRunResult{};
  });
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_NE(err.find("tagwright-cli: Item 2 (stock number B2): EAN-13 refuses the barcode \"ABC\": Incorrect number "
                     "of digits; it was not marked printed\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("tagwright-cli: Item 3 (stock number N3): the symbology \"NoSuch\" is none of the window's "
                     "list; it was not marked printed\n"),
            std::string::npos)
      << err;
  ItemStore store;
  ASSERT_FALSE(store.Open(db.string()));
  std::vector<Item> changed;
  ASSERT_FALSE(store.ChangedSincePrinted(changed));
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].stockNo, "B2");
  EXPECT_EQ(changed[1].stockNo, "N3");
}

// print --stock L7160: the grid of that stock, measured from the queue's printable area, puts
// every ticket's first line inside its own label of the sheet, as the label stock describes the
// sheet from the paper's corner.
TEST_F(PrintedSheetTest, EachTicketOfAStockStartsInsideItsLabel) {
  StockCatalogue catalogue;
  ASSERT_FALSE(LoadCatalogue(FindCatalogueFile(), catalogue));
  const Outcome<const Product*> named = NamedProduct(catalogue, "L7160");
  ASSERT_TRUE(named) << named.problem()->text;
  const Product* stock = *named;
  const Layout& layout = stock->layouts.front();
  const double quietZone = QuietZone("TagwrightPDF");
  const fs::path settingsFile = dir / "stock-sheet.txt";
  settings.Set(fields::NoOfPages, "1");
  ASSERT_FALSE(SaveSettings(settings, settingsFile.string()).problem);
  std::string err;
  const std::vector<QImage> pages = Printed("out", [&] {
    std::ostringstream out, errors;
    const std::vector<std::string> args{"--settings", settingsFile.string(), "--stock", "L7160"};
    EXPECT_EQ(RunPrintCommand(args, out, errors), 0);
    err = errors.str();
    return PrintRunResult{};
  });
  ASSERT_EQ(pages.size(), 1u) << err;
  const QImage& page = pages[0];
  const auto px = [](Length l) { return static_cast<int>(std::lround(PixelsOfMillimetres(l.Millimetres()))); };
  for (int row = 0; row < layout.ny; ++row) {
    for (int col = 0; col < layout.nx; ++col) {
      // The first ink of the label's share of the sheet, from its top: where its ticket starts.
      const int left = px(layout.x0 + col * layout.dx), top = px(layout.y0 + row * layout.dy);
      const QRect share(left, top, px(layout.dx), px(layout.dy));
      QPoint start(-1, -1);
      for (int y = share.top(); y <= share.bottom() && start.y() < 0; ++y)
        for (int x = share.left(); x <= share.right(); ++x)
          if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128) {
            start = {x, y};
            break;
          }
      const QRect label(left, top, px(stock->width), px(stock->height));
      EXPECT_TRUE(label.contains(start)) << "label " << col + 1 << ", " << row + 1 << ": ink starts at " << start.x()
                                         << ", " << start.y() << " px, the label is " << label.x() << ", " << label.y()
                                         << " " << label.width() << " x " << label.height();
      // Where the label's corner is, the barcode's bars begin after their quiet zone.
      EXPECT_NEAR(start.x() - left, Pixels(quietZone), kHalfMillimetre) << "label " << col + 1 << ", " << row + 1;
      EXPECT_NEAR(start.y() - top, 0, kHalfMillimetre) << "label " << col + 1 << ", " << row + 1;
    }
  }
}

// The calibration page on the printed paper: rulers along the top and left edges, the crosses at
// 20 mm / 20 mm and 20 mm in from the far corner, and the outline of every cell of the grid.
TEST_F(PrintedSheetTest, CalibrationPageMarksStandWhereTheySay) {
  Grid(kLeft, kTop, kColumn, 1440, 3, 6);
  PrintRunSetup setup;
  setup.queue = "TagwrightPDF";
  const std::vector<QImage> pages =
      Printed("out", [&] { return RunCalibrationPage(settings, printer, calls.Hooks(), setup); });
  ASSERT_EQ(pages.size(), 1u);
  const QImage& page = pages[0];
  const auto dark = [&page](double xMm, double yMm) {
    const int x = static_cast<int>(std::lround(PixelsOfMillimetres(xMm))),
              y = static_cast<int>(std::lround(PixelsOfMillimetres(yMm)));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (page.valid(x + dx, y + dy) && qGray(page.pixel(x + dx, y + dy)) < 128) return true;
    return false;
  };
  const double width = 595 / 72.0 * 25.4, height = 842 / 72.0 * 25.4;  // the paper, no margins
  EXPECT_TRUE(dark(100, 0.1)) << "the top ruler";
  EXPECT_TRUE(dark(100, 1.5)) << "a millimetre tick of the top ruler";
  EXPECT_TRUE(dark(0.1, 150)) << "the left ruler";
  for (const auto& [x, y] : {std::pair{20.0, 20.0}, std::pair{width - 20, height - 20}}) {
    EXPECT_TRUE(dark(x, y)) << "the cross at " << x << ", " << y;
    EXPECT_TRUE(dark(x - 4, y)) << "its arm";
    EXPECT_TRUE(dark(x, y + 4)) << "its arm";
    EXPECT_FALSE(dark(x - 4, y + 4)) << "beside it";
  }
  const auto mm = [](double twips) { return twips / 1440 * 25.4; };
  for (int col = 0; col <= 3; ++col)  // the upright edges of the cells, halfway down each row
    for (int row = 0; row < 6; ++row)
      EXPECT_TRUE(dark(mm(kLeft + col * kColumn), mm(kTop + row * 1440 + 720))) << col << ", " << row;
  for (int row = 0; row <= 6; ++row)  // the level edges, halfway along each column
    EXPECT_TRUE(dark(mm(kLeft + kColumn / 2), mm(kTop + row * 1440))) << row;
  EXPECT_FALSE(dark(mm(kLeft + kColumn / 2), mm(kTop + 720))) << "inside the first cell";
}

TEST_F(PrintRunTest, LandscapeAndThenRollKeepsLandscape) {
  settings.Set(fields::LorP, "Landscape");
  EXPECT_FALSE(PrintSheets(settings, printer, calls.Hooks()).Failed());
  settings.Set(fields::LorP, "Roll");
  EXPECT_FALSE(PrintSheets(settings, printer, calls.Hooks()).Failed());
  TicketSettings unchosen = TicketSettings::Loaded();  // a new window's: no orientation chosen, as Roll
  OneTicket(unchosen);
  ASSERT_EQ(unchosen.Text(fields::LorP), "");
  EXPECT_FALSE(PrintSheets(unchosen, printer, calls.Hooks()).Failed());
  EXPECT_EQ(printer.orientation, QPageLayout::Landscape);
  WaitForEmptyQueue();
  const std::vector<fs::path> files = PrintedFiles();
  ASSERT_EQ(files.size(), 3u);
  // Each a portrait sheet of paper with the tickets turned: the sheet's top-left ticket stands
  // at the paper's bottom-left corner.
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    EXPECT_EQ(PdfInfo(f, "Pages"), "1");
    EXPECT_EQ(PdfInfo(f, "Page size"), "595 x 842 pts (A4)");
    const QImage paper = Rasterised(f, 50);
    const std::vector<int> columns = InkStarts(paper, true, 25), rows = InkStarts(paper, false, 25);
    ASSERT_EQ(columns.size(), 1u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LT(columns[0], paper.width() / 4);
    EXPECT_GT(rows[0], paper.height() * 3 / 4);
  }
  settings.Set(fields::LorP, "portrait");  // no entry of the list: Roll stays chosen
  PrintSheets(settings, printer, calls.Hooks());
  EXPECT_EQ(printer.orientation, QPageLayout::Landscape);
  settings.Set(fields::LorP, "Portrait");
  PrintSheets(settings, printer, calls.Hooks());
  EXPECT_EQ(printer.orientation, QPageLayout::Portrait);
  WaitForEmptyQueue();
}

// Every font size of the settings one that no line can be drawn in.
void BadFontSizes(TicketSettings& s) {
  for (const FontFields& set : kFontSets) s.Set(set.size, "-3");
}

// The font and colour the last line left stay with the printer, from page to page and run to run.
TEST_F(PrintRunTest, ThePrinterKeepsTheLastFontAndColour) {
  settings.Set(fields::NoOfPages, "2");
  EXPECT_FALSE(printer.pen.has_value());
  ASSERT_FALSE(PrintSheets(settings, printer, calls.Hooks()).Failed());
  ASSERT_TRUE(printer.pen.has_value());
  const PainterSurface::Pen left = *printer.pen;
  EXPECT_EQ(left.font.family(), QStringLiteral("DejaVu Sans"));

  // A sheet whose every font size fails: its first font name is set and its size refused, and
  // the printer keeps that name with the size the last run left.
  TicketSettings bad = TicketSettings::Loaded();
  OneTicket(bad);
  bad.Set(fields::FN0, "Liberation Serif");
  bad.Set(fields::LorP, "Portrait");
  bad.Set(fields::NoOfPages, "1");
  BadFontSizes(bad);
  ASSERT_TRUE(PrintSheets(bad, printer, calls.Hooks()).Failed());
  ASSERT_TRUE(printer.pen.has_value());
  EXPECT_EQ(printer.pen->font.family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(printer.pen->font.pointSizeF(), left.font.pointSizeF());
  EXPECT_TRUE(printer.pen->color == left.color);
  WaitForEmptyQueue();
}

TEST_F(PrintRunTest, ZeroPagesPrintNothingAndBeep) {
  settings.Set(fields::NoOfPages, "0");
  const PrintRunResult result = PrintSheets(settings, printer, calls.Hooks());
  EXPECT_FALSE(result.Failed());
  EXPECT_EQ(result.pagesSent, 0);
  EXPECT_EQ(calls.beep, 1);
  EXPECT_EQ(calls.normal, 1);
  EXPECT_EQ(calls.settingsError, 0);
  ExpectNothingPrinted();
}

TEST_F(PrintRunTest, ABadValuePrintsNothingAndReportsTheSettingsError) {
  for (const auto& [field, bad] : {std::pair{fields::NoOfPages, "x"}, std::pair{fields::FC0, "16"}}) {
    SCOPED_TRACE(field.Table().field);
    TicketSettings c = TicketSettings::Loaded();
    OneTicket(c);
    c.Set(field, bad);
    Calls these;
    const PrintRunResult result = PrintSheets(c, printer, these.Hooks());
    ExpectFailedRun(result, these, 0);
    EXPECT_EQ(these.pages.size(), 0u);
    EXPECT_EQ(these.busy, 1);
  }
  ExpectNothingPrinted();
}

TEST_F(PrintRunTest, AFailureOnPageTwoLeavesPageOnePrintedAndSendsNothingOfPageTwo) {
  settings.Set(fields::NoOfPages, "3");
  settings.Set(fields::LorP, "Portrait");
  // Once page one is laid out, the run's font sizes turn bad.
  SheetRun run(settings);
  PrintRunHooks hooks = calls.Hooks();
  hooks.pageBuilt = [&run, kept = hooks.pageBuilt](const QByteArray& pdf) {
    kept(pdf);
    BadFontSizes(run.Settings());
  };
  const PrintRunResult result = RunPrint(run, printer, hooks);
  ExpectFailedRun(result, calls, 1);
  EXPECT_NE(ProblemText(result).find("size"), std::string::npos) << ProblemText(result);
  EXPECT_EQ(calls.pages.size(), 1u);  // page two was never complete
  WaitForEmptyQueue();
  const std::vector<fs::path> files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(PdfInfo(files[0], "Pages"), "1");
}

// The shared item list's server goes while a run prints its items: the run stops at the next
// items it reads, with what happened; the pages sent before stay printed, and nothing of the
// page being laid out is sent.
TEST_F(PrintRunTest, AnItemServerLostDuringARunKeepsThePagesSent) {
  const std::string uri = NewServerDatabase("print_run");
  ItemStore store;
  ASSERT_FALSE(store.Open(uri));
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 250; ++i) {
    Item item;
    item.name = "Item " + std::to_string(i);
    ASSERT_FALSE(store.Add(item));
    ids.push_back(item.id);
  }
  // 100 tickets a page, one an item: the items after the first 200 are read on page 3.
  settings.Set(fields::Across, "10");
  settings.Set(fields::Down, "10");
  settings.Set(fields::NoOfPages, "5");
  settings.Set(fields::AutoCount, "1");
  ASSERT_FALSE(store.BeginReading());
  auto cursor = std::make_unique<ItemCursor>(store, ids);
  HandOver(cursor->Current(), settings);
  SheetRun run(settings, std::move(cursor));
  PrintRunHooks hooks = calls.Hooks();
  int built = 0;
  hooks.pageBuilt = [&](const QByteArray&) {
    if (++built == 1) {
      TestServerAction("crash");
    }
  };
  const PrintRunResult result = RunPrint(run, printer, hooks);
  TestServerAction("restart");
  ExpectFailedRun(result, calls, 2);
  EXPECT_NE(ProblemText(result).find("the item list could not be read"), std::string::npos) << ProblemText(result);
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles().size(), 2u);
  // Marked printed are the items of the two pages sent, the second opening with the item that
  // closed the first.
  EXPECT_EQ(result.itemsPrinted, std::vector<std::int64_t>(ids.begin(), ids.begin() + 199));
  store.EndReading();
  Item back;
  EXPECT_FALSE(store.Get(ids.back(), back));  // the next action connects again
  DropServerDatabase(uri);
}

TEST_F(PrintRunTest, APrintServerThatDoesNotAnswerIsASettingsErrorAtOnce) {
  cupsSetServer("127.0.0.1:1");  // nothing listens on port 1
  settings.Set(fields::NoOfPages, "2");
  const PrintRunResult result = PrintSheets(settings, printer, calls.Hooks());
  ExpectFailedRun(result, calls, 0);
  EXPECT_NE(ProblemText(result).find("does not answer"), std::string::npos) << ProblemText(result);
  EXPECT_EQ(calls.pages.size(), 0u);  // the printer is asked first: nothing was laid out
  cupsSetServer(nullptr);
  ExpectNothingPrinted();
}

// A socket listening on a free port of 127.0.0.1; name: "127.0.0.1:PORT", for cupsSetServer.
int ListenOnLoopback(std::string& name) {
  const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Connections are completed by the system into the listen queue, whether or not accepted.
  if (::bind(listening, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listening, 16) != 0 ||
      ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "no listening socket";
  }
  name = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  return listening;
}

// What the operator is told of a print server of these tests that does not answer.
std::string NoAnswer() { return "the print server 127.0.0.1 does not answer"; }

// A print server that takes the connection and never answers (a hung cupsd, a firewall that
// swallows packets): every exchange is bounded, so the run ends after a few seconds, not after
// libcups' own minutes, and the operator hears that the printer does not answer.
class SilentServer {
 public:
  SilentServer() : socket_(ListenOnLoopback(name_)) {}  // and never reads
  ~SilentServer() { ::close(socket_); }
  const std::string& Name() const { return name_; }  // for cupsSetServer

 private:
  std::string name_;
  int socket_;
};

double SecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Not a measure of speed: the point is a bound of seconds where libcups alone waits for minutes.
constexpr double kNoLongerThan = 4 * kPrintServerSeconds;

// A whole run against a server that does not answer: one exchange's deadline, then the run
// stops; twice the deadline leaves room for a machine that is busy.
constexpr double kRunBound = 2 * kPrintServerSeconds;

// LPDEST for a while (null: none), as libcups reads it at each look-up of the default printer.
// These tests name their default printer so; most machines name none, and then libcups asks
// the print server for its default in a request of its own, which after a failed one goes out
// on a new connection.
class ScopedDefaultPrinter {
 public:
  explicit ScopedDefaultPrinter(const char* queue) {
    if (queue != nullptr) {
      environment_.Set("LPDEST", queue);
    } else {
      environment_.Unset("LPDEST");
    }
  }

 private:
  testing::ScopedEnvironment environment_;
};

// How a trickling server begins its answer on each connection.
enum class Trickle {
  AfterTheHeader,  // a whole HTTP header, then the IPP answer byte by byte
  AfterTheStatus,  // "HTTP/1.1 200 OK" alone, then the header byte by byte
};

// A print server that answers at a trickle (a server bogged down, a link that drips): it
// accepts every connection, libcups's new ones too, sends the beginning of an answer at once and
// then one byte every 0.2 s, so that libcups never finds it idle. It gives up after twice the
// bound and closes its port, so that a run the bound does not end still ends, and fails its
// test instead of hanging it.
class TricklingServer {
 public:
  explicit TricklingServer(Trickle trickle = Trickle::AfterTheHeader)
      : trickle_(trickle), socket_(ListenOnLoopback(name_)), thread_([this] { Serve(); }) {}
  ~TricklingServer() {
    stop_ = true;
    thread_.join();
  }
  const std::string& Name() const { return name_; }  // for cupsSetServer

 private:
  void Serve() {
    using Clock = std::chrono::steady_clock;
    const std::string_view start =
        trickle_ == Trickle::AfterTheHeader
            ? "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 1000000\r\n\r\n"
            : "HTTP/1.1 200 OK\r\n";
    const auto giveUp =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(2 * kNoLongerThan));
    auto nextByte = Clock::now();
    std::vector<int> clients;
    while (!stop_ && Clock::now() < giveUp) {
      pollfd waiting{socket_, POLLIN, 0};
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextByte - Clock::now()).count();
      if (::poll(&waiting, 1, static_cast<int>(std::max<std::int64_t>(wait, 0))) > 0) {
        if (const int client = ::accept(socket_, nullptr, nullptr); client >= 0) {
          ::send(client, start.data(), start.size(), MSG_NOSIGNAL);
          clients.push_back(client);
        }
      }
      if (Clock::now() >= nextByte) {
        // 1: as an IPP answer, a group tag after group tag, for ever; as a header, a line
        // without end.
        for (const int client : clients) ::send(client, "\1", 1, MSG_NOSIGNAL);
        nextByte += std::chrono::milliseconds(200);
      }
    }
    for (const int client : clients) ::close(client);
    ::close(socket_);
  }

  Trickle trickle_;
  std::string name_;
  int socket_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The main window as the operator finds it, with its settings file in a folder of the test's
// own that goes with it.
class ShownWindow {
 public:
  explicit ShownWindow(const std::string& test) : dir_(test) {
    window_ = std::make_unique<MainWindow>();
    window_->SetSettingsPath(dir_.Path("VomoSett.txt"));
    window_->show();
    QApplication::processEvents();
  }
  MainWindow* operator->() const { return window_.get(); }
  QPushButton* PrintButton() const { return qobject_cast<QPushButton*>(window_->Control("Command1")); }

 private:
  testing::TestFolder dir_;
  std::unique_ptr<MainWindow> window_;
};

// The one "Settings Error" box, with `detail` below its message.
void ExpectSettingsErrorBox(const testing::ShownBox& box, const std::string& detail) {
  EXPECT_EQ(box.title.toStdString(), kSettingsErrorTitle);
  EXPECT_EQ(box.icon, QMessageBox::Warning);
  EXPECT_EQ(box.text.toStdString(), kSettingsErrorText);
  EXPECT_EQ(box.informativeText.toStdString(), detail);
}

// tagwright-cli print on a settings file whose number of pages is `pages`: its exit status,
// and in err what it wrote on standard error.
int PrintCommand(const std::string& pages, std::string& err, const std::vector<std::string>& more = {}) {
  const testing::TestFolder dir("print-command");
  const std::string file =
      dir.Write("VomoSett.txt", "\"500\",\"500\",\"2000\",\"500\",\"1\",\"1\",\"" + pages + "\",\"Portrait\"\r\n");
  std::vector<std::string> args{"--settings", file};
  args.insert(args.end(), more.begin(), more.end());
  std::ostringstream out, errors;
  const int status = RunPrintCommand(args, out, errors);
  err = errors.str();
  return status;
}

// A kept calibration value that is no number (typed into the configuration by hand) is no
// correction, not whatever its reading comes to (95 % once), and the run says so once.
TEST_F(PrintRunTest, ACalibrationValueThatIsNoNumberIsNoCorrectionAndSaidOnce) {
  for (const char* value : {"abc", "100,0", "100 %"}) {
    QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright"))
        .setValue(QStringLiteral("Printers/TagwrightPDF/ScaleXPercent"), QString::fromLatin1(value));
    const Calibration c = SavedCalibration("TagwrightPDF");
    EXPECT_EQ(c.scaleXPercent, 100) << value;
    EXPECT_EQ(c.unreadable, std::string("ScaleXPercent is \"") + value + "\"");
  }
  QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright"))
      .setValue(QStringLiteral("Printers/TagwrightPDF/OffsetXMillimetres"), QStringLiteral("1.5"));
  EXPECT_EQ(SavedCalibration("TagwrightPDF").offsetXMillimetres, 1.5);
  // Said once, before whatever else the run says (here the bare settings of PrintCommand).
  std::string err;
  PrintCommand("2", err);
  const std::string note =
      "tagwright-cli: the calibration kept for TagwrightPDF holds values that are no number "
      "(ScaleXPercent is \"100 %\"): they are taken as no correction\n";
  EXPECT_EQ(err.find(note), 0u) << err;
  EXPECT_EQ(err.find(note, 1), std::string::npos) << err;
  SaveCalibration("TagwrightPDF", Calibration{});
  ExpectNothingPrinted();
}

// tagwright-cli print --printer: the job arrives at the named queue, not the default one; a
// name the server does not know prints nothing and says why.
TEST_F(PrintRunTest, TheCommandLinePrintsOnTheNamedPrinter) {
  const fs::path letter = fs::path(TestCupsFolder()) / "out-letter";
  for (const fs::path& f : PrintedFiles(letter)) fs::remove(f);
  // The one ticket of these tests, saved as the window saves it.
  const fs::path settingsFile = dir / "one-ticket.txt";
  ASSERT_FALSE(SaveSettings(settings, settingsFile.string()).problem);
  std::string err;
  EXPECT_EQ(PrintCommand("1", err, {"--settings", settingsFile.string(), "--printer", "TagwrightLetter"}), 0) << err;
  WaitForEmptyQueue();
  ASSERT_EQ(PrintedFiles(letter).size(), 1u);
  EXPECT_EQ(PdfInfo(PrintedFiles(letter)[0], "Page size"), "612 x 792 pts (letter)");
  EXPECT_TRUE(PrintedFiles().empty());

  // No setting is wrong: the printer's fault is said without the "Settings Error" before it.
  EXPECT_EQ(PrintCommand("1", err, {"--printer", "NoSuchQueue"}), 1);
  EXPECT_EQ(err,
            "tagwright-cli: Nothing was printed: there is no printer NoSuchQueue.\n"
            "tagwright-cli: 0 page(s) sent; then there is no printer NoSuchQueue\n");
  // A name with escapes and a line break is said back escaped, each sentence on one line.
  EXPECT_EQ(PrintCommand("1", err, {"--printer", "No\x1b[2J\nQueue"}), 1);
  EXPECT_EQ(err,
            "tagwright-cli: Nothing was printed: there is no printer No\\x1b[2J\\x0aQueue.\n"
            "tagwright-cli: 0 page(s) sent; then there is no printer No\\x1b[2J\\x0aQueue\n");
  EXPECT_EQ(PrintCommand("1", err, {"--first", "0"}), 2);
  ExpectNothingPrinted();
  // Beyond the sheet's last cell: refused, where a blank page was sent.
  EXPECT_EQ(PrintCommand("1", err, {"--first", "2"}), 1);
  EXPECT_EQ(err,
            "tagwright-cli: The first ticket, 2, lies beyond the 1 ticket of a sheet (1 across, 1 down).\n"
            "tagwright-cli: 0 page(s) sent; then the first ticket 2 is beyond the sheet\n");
  ExpectNothingPrinted();
}

// The chosen printer, by its queue's name: one that the server holds is followed; one that it
// no longer holds prints on the default printer and says so, unless the default printer may not
// stand in (as for the command line's --printer): then nothing prints, and the run says why.
TEST_F(PrintRunTest, AChoiceThatNoLongerStandsFallsBackToTheDefaultPrinter) {
  PrintRunSetup setup;
  setup.queue = "TagwrightLetter";
  const Outcome<RunPrinter> letter = PrinterOfRun(setup);
  ASSERT_TRUE(letter) << letter.problem()->text;
  EXPECT_EQ(letter->page.queue, "TagwrightLetter");
  EXPECT_EQ(letter->fallback, "");

  const std::string word =
      "The chosen printer TagwrightGone is no longer in the printer list, so the default printer prints.";
  setup.queue = "TagwrightGone";
  setup.defaultWhenGone = false;
  const Outcome<RunPrinter> refused = PrinterOfRun(setup);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.problem()->reason, Problem::Reason::NoSuchPrinter);
  PrintRunResult result = PrintSheets(settings, printer, calls.Hooks(), setup);
  ExpectFailedRun(result, calls, 0);
  EXPECT_EQ(calls.detail, "Nothing was printed: there is no printer TagwrightGone.");
  ExpectNothingPrinted();

  setup.defaultWhenGone = true;
  const Outcome<RunPrinter> fallback = PrinterOfRun(setup);
  ASSERT_TRUE(fallback) << fallback.problem()->text;
  EXPECT_EQ(fallback->page.queue, "TagwrightPDF");
  EXPECT_EQ(fallback->fallback, word);
  calls = Calls{};
  std::string told;
  PrintRunHooks hooks = calls.Hooks();
  hooks.printer = [&told](const PrinterPage&, const std::string& why) { told = why; };
  result = PrintSheets(settings, printer, hooks, setup);
  EXPECT_FALSE(result.Failed()) << ProblemText(result);
  EXPECT_EQ(result.queue, "TagwrightPDF");
  EXPECT_EQ(told, word);
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles().size(), 1u);
}

// A run whose print server is `server`: first the question of the paper, then, with the
// paper answered by the tests' own server, the first page, which meets `server` on its way.
// Each ends within the bound, with the box saying that the server does not answer.
void PrintRunTest::ExpectEachExchangeBounded(const std::string& server) {
  const ScopedDefaultPrinter noneNamed(nullptr);
  cupsSetServer(server.c_str());
  settings.Set(fields::NoOfPages, "2");
  calls = Calls{};
  PrintRunResult result;
  EXPECT_LT(SecondsOf([&] { result = PrintSheets(settings, printer, calls.Hooks()); }), kRunBound);
  ExpectFailedRun(result, calls, 0);
  EXPECT_EQ(calls.detail, "Nothing was printed: " + NoAnswer() + ".");
  EXPECT_EQ(calls.pages.size(), 0u);

  calls = Calls{};
  PrintRunSetup setup;
  setup.query = [](const std::string& queue, PrinterPage& page) {
    cupsSetServer(nullptr);
    const ScopedDefaultPrinter named("TagwrightPDF");
    return QueryPrinterPage(queue, page);
  };
  setup.submit = [&server](const PrinterPage& page, const QByteArray& pdf, const std::string& title) {
    cupsSetServer(server.c_str());
    return SubmitPage(page, pdf, title);
  };
  EXPECT_LT(SecondsOf([&] { result = PrintSheets(settings, printer, calls.Hooks(), setup); }), kRunBound);
  ExpectFailedRun(result, calls, 0);
  EXPECT_EQ(calls.detail, "Page 1 did not print: " + NoAnswer() + ".");
  cupsSetServer(nullptr);
  ExpectNothingPrinted();
}

// The window's start and its Print with `server` as the print server: within the bound, the
// one box, saying that the printer does not answer.
void ExpectThePrintButtonBounded(const std::string& server, const std::string& test) {
  const ScopedDefaultPrinter noneNamed(nullptr);
  cupsSetServer(server.c_str());
  SavePrinterChoice("");
  testing::BoxWatcher boxes;
  std::unique_ptr<ShownWindow> window;
  EXPECT_LT(SecondsOf([&] {
              window = std::make_unique<ShownWindow>(test);
              window->PrintButton()->click();
            }),
            kRunBound);
  ASSERT_EQ(boxes.shown.size(), 1u);
  ExpectSettingsErrorBox(boxes.shown[0], "Nothing was printed: " + NoAnswer() + ".");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintRunTest, AServerThatNeverAnswersEndsTheRunWithinSeconds) {
  SilentServer silent;
  ExpectEachExchangeBounded(silent.Name());
}

// The main window with a silent server: the one box, saying that the printer does not answer.
TEST_F(PrintRunTest, ThePrintButtonTellsTheOperatorThatThePrinterDoesNotAnswer) {
  SilentServer silent;
  ExpectThePrintButtonBounded(silent.Name(), "print-silent");
}

const Trickle kTrickles[] = {Trickle::AfterTheHeader, Trickle::AfterTheStatus};

// A server that sends a byte now and then is never idle, and takes every new connection that
// libcups makes after a failed read; yet each exchange with it ends by its deadline, and the
// run stops at the first: the run, tagwright-cli print, its calibration page and its printer.
TEST_F(PrintRunTest, AServerThatTricklesItsAnswerEndsTheRunWithinSeconds) {
  for (const Trickle trickle : kTrickles) {
    SCOPED_TRACE(static_cast<int>(trickle));
    TricklingServer trickling(trickle);
    ExpectEachExchangeBounded(trickling.Name());

    const ScopedDefaultPrinter noneNamed(nullptr);
    cupsSetServer(trickling.Name().c_str());
    const std::vector<std::string> commands[] = {{}, {"--calibration"}, {"--printer", "TagwrightPDF"}};
    for (const std::vector<std::string>& more : commands) {
      SCOPED_TRACE(more.empty() ? "print" : more[0]);
      std::string err;
      int status = 0;
      EXPECT_LT(SecondsOf([&] { status = PrintCommand("2", err, more); }), kRunBound);
      EXPECT_EQ(status, 1);
      EXPECT_NE(err.find("Nothing was printed: " + NoAnswer() + "."), std::string::npos) << err;
    }
    cupsSetServer(nullptr);
  }
}

TEST_F(PrintRunTest, ThePrintButtonTellsTheOperatorThatATricklingServerDoesNotAnswer) {
  for (const Trickle trickle : kTrickles) {
    SCOPED_TRACE(static_cast<int>(trickle));
    TricklingServer trickling(trickle);
    ExpectThePrintButtonBounded(trickling.Name(), "print-trickling");
  }
}

// The main window starts at once while the print server trickles: its printer control says that
// the server is being asked, the window's thread is free for the operator meanwhile, and once
// the exchange's deadline has passed the control says that the server does not answer.
TEST_F(PrintRunTest, TheWindowStartsAtOnceWhileThePrintServerTrickles) {
  TricklingServer trickling(Trickle::AfterTheStatus);
  const ScopedDefaultPrinter noneNamed(nullptr);
  cupsSetServer(trickling.Name().c_str());
  SavePrinterChoice("");
  std::unique_ptr<ShownWindow> window;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_LT(SecondsOf([&] { window = std::make_unique<ShownWindow>("start-trickling"); }), 1.0);
  const QLabel* control = (*window)->Control("PrinterButton")->findChild<QLabel*>(QStringLiteral("PrinterButtonText"));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->text().toStdString(), "Printer: the default printer\nasking the print server\u2026");

  bool turned = false;
  QTimer::singleShot(0, [&turned] { turned = true; });
  EXPECT_LT(SecondsOf([] { QApplication::processEvents(); }), 1.0);
  EXPECT_TRUE(turned);

  const auto answered = [control] { return !control->text().contains(QStringLiteral("asking")); };
  while (!answered() && std::chrono::steady_clock::now() - started < std::chrono::duration<double>(2 * kRunBound)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QApplication::processEvents();
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kRunBound);
  EXPECT_EQ(control->text().toStdString(), "Printer: the default printer\n" + NoAnswer());
  window.reset();
  cupsSetServer(nullptr);
}

// More pages than a run may make: refused before the first page, with the box saying why, by
// the run, the window's Print and tagwright-cli print alike.
TEST_F(PrintRunTest, MorePagesThanARunHoldsPrintNothingAndSayWhy) {
  const std::string why = "A print run holds at most 100000 pages: make \"Number of pages\" smaller.";
  settings.Set(fields::NoOfPages, "100001");
  const PrintRunResult result = PrintSheets(settings, printer, calls.Hooks());
  ExpectFailedRun(result, calls, 0);
  EXPECT_EQ(calls.detail, why);
  EXPECT_EQ(calls.pages.size(), 0u);
  {
    ShownWindow window("print-pages");
    window->SetText("Combo6", "1000000");
    testing::BoxWatcher boxes;
    window.PrintButton()->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectSettingsErrorBox(boxes.shown[0], why);
  }
  std::string err;
  EXPECT_EQ(PrintCommand("1000000", err), 1);
  EXPECT_NE(err.find(why), std::string::npos) << err;
  ExpectNothingPrinted();
}

// Cancel after page 2 of 5: the run stops before page 3, the two pages sent stay printed, and
// a cancelled run is no error.
TEST_F(PrintRunTest, CancelAfterPageTwoOfFiveLeavesTwoPagesPrinted) {
  settings.Set(fields::NoOfPages, "5");
  std::vector<std::pair<int, int>> asked;
  PrintRunHooks hooks = calls.Hooks();
  hooks.progress = [&asked](int page, int pages) {
    asked.emplace_back(page, pages);
    return page <= 2;
  };
  const PrintRunResult result = PrintSheets(settings, printer, hooks);
  EXPECT_FALSE(result.Failed()) << ProblemText(result);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.pagesSent, 2);
  EXPECT_EQ(calls.settingsError, 0);
  EXPECT_EQ(calls.normal, 1);
  EXPECT_EQ(calls.pages.size(), 2u);  // page 3 was not even laid out
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}}));
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles().size(), 2u);
}

// The window's Print shows "Page k of n" in a window-modal dialog, and its Cancel, clicked at
// page 3 of 5, leaves the two pages before it printed and shows no box.
TEST_F(PrintRunTest, ThePrintButtonShowsThePagesAndItsCancelStopsBeforeTheNextPage) {
  {
    ShownWindow window("print-cancel");
    window->SetText("Combo6", "5");
    window->SetCheck("Check5", 0);
    std::vector<std::string> shown;  // the dialog's lines, as the operator saw them
    bool hurried = false;
    // At every turn of the event loop, as an operator who watches the dialog.
    QTimer hand;
    hand.setInterval(0);
    QObject::connect(&hand, &QTimer::timeout, [&] {
      auto* dialog = window->findChild<QProgressDialog*>();
      if (dialog == nullptr) return;
      // The dialog waits a second before it shows; the test does not wait for it.
      if (!hurried) dialog->setMinimumDuration(0);
      hurried = true;
      if (!dialog->isVisible()) return;
      EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
      if (shown.empty() || shown.back() != dialog->labelText().toStdString())
        shown.push_back(dialog->labelText().toStdString());
      if (dialog->labelText() == QStringLiteral("Page 3 of 5")) dialog->findChild<QPushButton*>()->click();
    });
    hand.start();
    testing::BoxWatcher boxes;
    window.PrintButton()->click();
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Page 3 of 5");
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);  // gone with the run
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles().size(), 2u);
}

// Runs a command of the test set-up, as root like the set-up itself.
void Admin(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// CUPS stopped: nothing answers on its port, the run ends at once; CUPS is started again as
// the test set-up starts it.
TEST_F(PrintRunTest, CupsStoppedIsASettingsErrorAtOnce) {
  Admin(TestCups("stop"));
  settings.Set(fields::NoOfPages, "2");
  PrintRunResult result;
  const double seconds = SecondsOf([&] { result = PrintSheets(settings, printer, calls.Hooks()); });
  Admin(TestCups("reset"));
  EXPECT_LT(seconds, kNoLongerThan);
  ExpectFailedRun(result, calls, 0);
  EXPECT_NE(calls.detail.find("does not answer"), std::string::npos) << calls.detail;
  EXPECT_EQ(calls.pages.size(), 0u);
  ExpectNothingPrinted();
}

// A queue that is stopped (it would hold the page for later) or refuses jobs: the operator is
// told which page did not print, and no job of it stays with CUPS. First before the run, then
// between page 1 and page 2.
TEST_F(PrintRunTest, AStoppedOrRefusingQueuePrintsNothingMore) {
  const struct {
    const char* stop;
    const char* start;
    const char* problem;
  } cases[] = {
      {"cupsdisable TagwrightPDF", "cupsenable TagwrightPDF", "the printer TagwrightPDF is stopped"},
      {"cupsreject TagwrightPDF", "cupsaccept TagwrightPDF", "the printer TagwrightPDF is not accepting jobs"},
  };
  settings.Set(fields::NoOfPages, "2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    calls = Calls{};
    Admin(c.stop);
    PrintRunResult result = PrintSheets(settings, printer, calls.Hooks());
    Admin(c.start);
    ExpectFailedRun(result, calls, 0);
    EXPECT_EQ(calls.detail, std::string("Nothing was printed: ") + c.problem + ".");
    ExpectNothingPrinted();

    calls = Calls{};
    int submitted = 0;
    PrintRunSetup stopAfterFirst;
    stopAfterFirst.submit = [&](const PrinterPage& page, const QByteArray& pdf, const std::string& title) {
      if (submitted++ == 1) Admin(c.stop);
      return SubmitPage(page, pdf, title);
    };
    result = PrintSheets(settings, printer, calls.Hooks(), stopAfterFirst);
    Admin(c.start);
    ExpectFailedRun(result, calls, 1);
    EXPECT_EQ(calls.detail, std::string("Page 2 did not print: ") + c.problem + ". The pages before it were printed.");
    WaitForEmptyQueue();
    EXPECT_EQ(PrintedFiles().size(), 1u);
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
  }
}

// A barcode text of a million characters prints: the page holds only the bars that can show.
TEST_F(PrintRunTest, AMillionCharacterBarcodePrints) {
  settings.Set(fields::T1, "Code 128 - type B");
  settings.Set(fields::Text1, std::string(1000000, 'A'));
  settings.Set(fields::BC, 1);
  SheetRun run(settings);
  const PrintRunResult result = RunPrint(run, printer, calls.Hooks());
  EXPECT_FALSE(result.Failed()) << ProblemText(result);
  EXPECT_EQ(run.TakeTypingErrors(), 0);
  EXPECT_FALSE(run.Barcode().fontText.empty());
  EXPECT_EQ(result.pagesSent, 1);
  ASSERT_EQ(calls.pages.size(), 1u);
  EXPECT_LT(calls.pages[0].size(), 2 << 20);
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles().size(), 1u);
}

// A default printer that was deleted leaves none: the run ends before anything is laid out.
TEST_F(PrintRunTest, NoDefaultPrinterIsASettingsErrorAtOnce) {
  ASSERT_EQ(
      std::system("lpadmin -p TagwrightGone -E -v tagwright-pdf:/nowhere -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
                  " 2>/dev/null && lpadmin -d TagwrightGone && lpadmin -x TagwrightGone"),
      0);
  // The tests' environment names the default printer too: here the deleted one.
  PrintRunResult result;
  {
    const ScopedDefaultPrinter gone("TagwrightGone");
    settings.Set(fields::NoOfPages, "2");
    result = PrintSheets(settings, printer, calls.Hooks());
  }
  ASSERT_EQ(std::system("lpadmin -d TagwrightPDF"), 0);
  ExpectFailedRun(result, calls, 0);
  EXPECT_NE(ProblemText(result).find("no default printer"), std::string::npos) << ProblemText(result);
  EXPECT_EQ(calls.pages.size(), 0u);
  ExpectNothingPrinted();
}

TEST_F(PrintRunTest, TheCommandLineReportsTheSettingsError) {
  std::string err;
  EXPECT_EQ(PrintCommand("x", err), 1);
  EXPECT_NE(err.find(std::string("Settings Error: ") + std::string(kSettingsErrorText) +
                     "\n\"Number of pages\" is \"x\", which is not a number.\n"),
            std::string::npos)
      << err;
  ExpectNothingPrinted();
}

// The main window's Print button: a modal box that is closed with OK as soon as it shows.
TEST_F(PrintRunTest, ThePrintButtonShowsTheSettingsErrorBoxAndPrintsWithGoodValues) {
  {
    ShownWindow window("print-window");
    QPushButton* print = window.PrintButton();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("&Print"));

    window->SetText("Combo6", "x");
    testing::BoxWatcher boxes;
    print->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectSettingsErrorBox(boxes.shown[0], R"-("Number of pages" is "x", which is not a number.)-");
    EXPECT_TRUE(boxes.shown[0].busy);  // the hourglass is up behind it
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    window->SetText("Combo6", "1");
    window->SetCheck("Check5", 0);
    print->click();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  WaitForEmptyQueue();
  EXPECT_EQ(PrintedFiles().size(), 1u);
}

}  // namespace
}  // namespace tagwright
