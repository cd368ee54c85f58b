// Tickets with the lines the price rules ask for and a 2D code, printed through the tests' own
// print server (test-cupsd.sh) on its PDF queue at 300 dpi, and read back from what the server
// wrote: the lines by pdftotext, the 2D codes measured dot by dot and decoded by ZXingReader
// and zbarimg.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "ListedItems.h"
#include "MatrixOnDots.h"
#include "TicketReading.h"
#include "gs1/ElementString.h"
#include "matrix/MatrixEncoder.h"
#include "print/PrintRun.h"
#include "print/TestCups.h"
#include "tickets/SheetRun.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using namespace testing::cups;
using testing::CoffeeAtItsPrice;
using testing::ListedItems;
using testing::ReducedCoffee;

const std::string kCarried =
    "0109520123456788"
    "3103000350"
    "3922249\x1d"
    "17270131"
    "10LOT42";
const std::string kLink = "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131";

// The symbols the tickets should carry, module for module.
ModuleMatrix Gs1DataMatrix() {
  gs1::Gs1Data data;
  EXPECT_EQ(gs1::ReadElementString(ReducedCoffee().elementString, data), std::nullopt);
  ModuleMatrix matrix;
  EXPECT_EQ(EncodeMatrix(InfoOf(MatrixKind::Gs1DataMatrix), data, matrix), std::nullopt);
  return matrix;
}
ModuleMatrix LinkQr() {
  ModuleMatrix matrix;
  EXPECT_EQ(EncodeMatrix(InfoOf(MatrixKind::Qr), kLink, matrix), std::nullopt);
  return matrix;
}

// Two tickets side by side, 5000 twips apart: the reduced coffee and the coffee at its price.
// Their texts are in colour and the 2D code, black, stands right of them, so that the only
// black on the page is the codes'.
TicketSettings TwoTickets(const std::string& codeKind) {
  TicketSettings s = TicketSettings::Loaded();
  s.Set(fields::Across, "2");
  s.Set(fields::Down, "1");
  s.Set(fields::GBC, "5000");
  s.Set(fields::LorP, "Portrait");
  s.Set(fields::AutoCount, "1");
  for (const CheckField f : {fields::Coy, fields::StockNo, fields::ScriptOn, fields::NPET, fields::BC}) s.Set(f, 0);
  s.Set(fields::SPIT, 1);
  for (const FontFields& set : kFontSets) s.Set(set.name, "DejaVu Sans");
  s.Set(fields::Reduction.on, 1);
  s.Set(fields::Promotion.on, 1);
  s.Set(fields::Promotion.asAbove, 0);
  s.Set(fields::Promotion.font.color, "2");
  s.Set(fields::CodeKind, codeKind);
  s.Set(fields::CodePlace, "At Left and Top");
  s.Set(fields::CodeLeft, "3400");
  return s;
}

class TicketLinesPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    WaitForEmptyQueue();
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
  }

  // Prints the two tickets; gives the one file the queue wrote.
  fs::path Print(const TicketSettings& settings) {
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
    SheetRun run(settings, std::make_unique<ListedItems>(std::vector<TicketItem>{ReducedCoffee(), CoffeeAtItsPrice()}));
    run.HandOverCurrent();
    PrinterState printer;
    const PrintRunResult result = RunPrint(run, printer, {}, {});
    EXPECT_FALSE(result.Failed()) << (result.problem ? result.problem->text : "");
    EXPECT_EQ(result.itemsPrinted, (std::vector<std::int64_t>{7, 8}));
    WaitForEmptyQueue();
    const std::vector<fs::path> files = PrintedFiles();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files[0];
  }
};

TEST_F(TicketLinesPrint, ThePrintedTicketsSayTheirLines) {
  const fs::path printed = Print(TwoTickets("None"));
  const std::string text = Output("pdftotext -layout '" + printed.string() + "' -");
  for (const char* line : {"Lowest price of the last 30 days: 2,49", "-20 %", "5,69 \u20ac/kg",
                           "Offer valid 1.3.\u20137.3.", "7,11 \u20ac/kg", "2,49 incl tax"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
  // The coffee at its price has no special price line, and the reduced one's shows once.
  EXPECT_EQ(text.find("1,99 incl tax"), text.rfind("1,99 incl tax")) << text;
  EXPECT_EQ(text.find("Lowest price"), text.rfind("Lowest price")) << text;
}

// At 300 dpi each module of 0.495 mm is 6 whole dots; the print server's page, rasterised at
// its resolution, holds both codes module for module, and the readers read them as the data.
TEST_F(TicketLinesPrint, TwoDCodesOnPaperStandOnWholeDotsAndDecode) {
  const struct {
    std::string kind;
    ModuleMatrix matrix;
    std::string identifier, carried;
  } cases[] = {
      {"GS1 DataMatrix", Gs1DataMatrix(), "]d2", kCarried},
      {"QR with GS1 Digital Link", LinkQr(), "]Q1", kLink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const fs::path printed = Print(TwoTickets(c.kind));
    const fs::path stem = fs::path(TEST_CUPS_DIR) / "ticket-lines-page";
    Output("pdftocairo -r 300 -png -singlefile '" + printed.string() + "' '" + stem.string() + "'");
    const QImage page = QImage(QString::fromStdString(stem.string() + ".png")).convertToFormat(QImage::Format_RGB32);
    fs::remove(stem.string() + ".png");
    ASSERT_FALSE(page.isNull());
    const auto black = [&page](int x, int y) {
      const QRgb p = page.pixel(x, y);
      return std::max({qRed(p), qGreen(p), qBlue(p)}) < 100;
    };
    // The page's halves, a ticket in each.
    const int half = page.width() * 6000 / 11906;
    for (const testing::DotArea area : {testing::DotArea{0, 0, half, page.height() / 3},
                                        testing::DotArea{half, 0, page.width() - half, page.height() / 3}}) {
      testing::DotArea symbol;
      EXPECT_EQ(testing::ExpectMatrixOnWholeDots(black, area, c.matrix, &symbol), 6);
      const int margin = (c.matrix.quietModules + 2) * 6;
      const testing::CellReading read = testing::ReadCell(
          ZXINGREADER_EXECUTABLE, page,
          QRect(symbol.left - margin, symbol.top - margin, symbol.width + 2 * margin, symbol.height + 2 * margin),
          stem);
      ASSERT_EQ(read.zxing.size(), 1u);
      EXPECT_EQ(read.zxing[0].identifier, c.identifier);
      EXPECT_EQ(read.zxing[0].bytes, c.carried);
      // zbar reads QR codes, not Data Matrix.
      EXPECT_EQ(read.zbar,
                c.identifier == "]Q1" ? std::vector<std::string>{"QR-Code:" + kLink} : std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace tagwright
