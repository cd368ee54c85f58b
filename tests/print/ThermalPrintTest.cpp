// Printing to thermal label printers through CUPS's own Zebra ZPL driver: the tests' own print
// server (test-cupsd.sh) has two such queues on 2 x 1 inch labels, at 203 and at 300 dpi, whose
// device is a socket of 127.0.0.1 that the test listens on as the printer. What the driver
// sends is read back as the printer's dots, scanned by zbarimg and measured: each bar and
// space must be a whole number of modules in the printer's own dots, and each module of a 2D
// code too, which ZXingReader reads.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ListedItems.h"
#include "MatrixOnDots.h"
#include "TestFolder.h"
#include "TicketReading.h"
#include "ZplLabel.h"
#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"
#include "gs1/ElementString.h"
#include "matrix/MatrixEncoder.h"
#include "print/CupsPrinter.h"
#include "print/PrintRun.h"
#include "print/TestCups.h"
#include "settings/TicketSettings.h"
#include "tickets/SheetRun.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::LabelGraphic;
using testing::LabelPort;

// The tests' own print server, for this program and every command it runs.
using testing::cups::kTestCupsChosen;

struct LabelQueue {
  const char* name;
  int dotsPerInch;
  int portAfterServer;  // the device's port, counted from the print server's
  int labelDots;        // the label's 2 inches in dots, as the driver's ^PW says
  int graphicDots;      // the graphic's rows are whole bytes
  std::uint16_t Port() const { return static_cast<std::uint16_t>(std::atoi(TEST_CUPS_PORT) + portAfterServer); }
};
constexpr LabelQueue kLabelQueues[] = {{"TagwrightZebra203", 203, 1, 406, 408},
                                       {"TagwrightZebra300", 300, 2, 600, 600}};

// The driver needs a second or two a label; a job that has not come by then is lost.
constexpr std::chrono::seconds kLabelDeadline{60};

// A command's standard output; its failure is the test's.
std::string Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) ADD_FAILURE() << program.toStdString() << " did not finish";
  return process.readAllStandardOutput().toStdString();
}

// The label that arrives at a queue's port, as the printer's dots.
LabelGraphic ReceiveLabel(LabelPort& port, const LabelQueue& queue) {
  const QByteArray zpl = port.Receive(kLabelDeadline);
  LabelGraphic label;
  std::string error;
  if (!DecodeLabelGraphic(zpl.toStdString(), label, error))
    ADD_FAILURE() << error << " in: " << zpl.left(300).toStdString();
  EXPECT_EQ(label.printWidth, queue.labelDots);
  EXPECT_EQ(label.Width(), queue.graphicDots);
  EXPECT_EQ(label.rows, queue.dotsPerInch) << "one inch of rows";
  return label;
}

// The program's print run on a queue, as the label that came to its printer; none where the run
// failed.
LabelGraphic PrintLabel(SheetRun& run, const LabelQueue& queue) {
  PrinterState printer;
  LabelPort port(queue.Port());
  if (!port.Listening()) {
    ADD_FAILURE() << "port " << queue.Port();
    return {};
  }
  PrintRunSetup setup;
  setup.queue = queue.name;
  const PrintRunResult result = RunPrint(run, printer, {}, setup);
  if (result.Failed()) {
    ADD_FAILURE() << result.problem->text;
    return {};
  }
  EXPECT_EQ(result.queue, queue.name);
  return ReceiveLabel(port, queue);
}

// What zbarimg reads on the label, as "EAN-13:5901234123457\n".
std::string Scan(const LabelGraphic& label) {
  const testing::TestFolder dir("label");
  const fs::path pbm = dir / "label.pbm";
  EXPECT_TRUE(label.WritePbm(pbm));
  return Output("zbarimg", {"--nodbus", "-q", "-Supca.enable", QString::fromStdString(pbm.string())});
}

// A row through the bars: the bars are most of what is printed, so their pattern of runs is the
// commonest of the rows that are not white (the digits below them have patterns of their own).
int BarRow(const LabelGraphic& label) {
  std::map<std::vector<int>, int> rowsOf;
  int best = 0, most = 0;
  for (int y = 0; y < label.rows; ++y) {
    const std::vector<int> runs = label.Runs(y);
    if (const int n = ++rowsOf[runs]; !runs.empty() && n > most) {
      best = y;
      most = n;
    }
  }
  return best;
}

// A symbol's bars and spaces in modules, from its first bar to its last; elements of one
// colour side by side are one run.
std::vector<int> ModuleRuns(const BarSymbol& symbol) {
  std::vector<int> runs;
  for (std::size_t i = 0; i < symbol.elements.size(); ++i) {
    if (i > 0 && symbol.elements[i].dark == symbol.elements[i - 1].dark)
      runs.back() += symbol.elements[i].modules;
    else
      runs.push_back(symbol.elements[i].modules);
  }
  return runs;
}

// Along the row through the bars, every bar and space is a whole number of modules of `module`
// dots (the narrowest of them), and the symbol's elements stand there in turn. Gives the module.
int ExpectWholeModules(const LabelGraphic& label, const BarSymbol& symbol) {
  const std::vector<int> runs = label.Runs(BarRow(label));
  if (runs.empty()) {
    ADD_FAILURE() << "no bars on the label";
    return 0;
  }
  const int module = *std::min_element(runs.begin(), runs.end());
  std::vector<int> modules;
  for (const int run : runs) {
    EXPECT_EQ(run % module, 0) << "a run of " << run << " dots, with modules of " << module;
    modules.push_back(run / module);
  }
  EXPECT_EQ(modules, ModuleRuns(symbol));
  return module;
}

struct Barcode {
  const char* ctype;
  const char* text;
  const char* read;  // as zbarimg reads it
};

BarSymbol SymbolOf(const Barcode& barcode, std::string& fontText) {
  BarcodePipeline pipeline;
  pipeline.SetSymbology(barcode.ctype);
  pipeline.SetBarcodeText(barcode.text);
  pipeline.RefreshBarcode();
  fontText = pipeline.ModifiedText();
  BarSymbol symbol;
  EXPECT_TRUE(MakeBarSymbol(barcode.ctype, fontText, symbol)) << barcode.ctype;
  return symbol;
}

// The label as a picture: black dots on white.
QImage LabelImage(const LabelGraphic& label) {
  QImage image(label.Width(), label.rows, QImage::Format_RGB32);
  for (int y = 0; y < label.rows; ++y)
    for (int x = 0; x < label.Width(); ++x)
      image.setPixel(x, y, label.Black(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

// The driver's compression of rows, here with rows of 11 bytes (22 hex digits); the stream of a
// real label uses most of it, but a row that ends in black ("!") seldom comes.
TEST(ZplLabelTest, TheDriversRowCompressionDecodes) {
  const std::string ones(21, 'F'), zeros(19, '0');
  const struct {
    const char* rows;
    std::string hex;  // "" for a stream that does not decode
  } cases[] = {{"gHA", std::string(22, 'A')},
               {"HF0,", "FF0" + zeros},
               {"A!:", "A" + ones + "A" + ones},
               {"gIA", ""},
               {"0F", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::string bytes = std::to_string(std::max<std::size_t>(c.hex.size() / 2, 11));
    LabelGraphic label;
    std::string error;
    const bool decoded = DecodeLabelGraphic("~DGR:T.GRF," + bytes + ",11,\n" + c.rows + "^XA\n^PW88", label, error);
    ASSERT_EQ(decoded, !c.hex.empty()) << error;
    if (!decoded) continue;
    std::string hex;
    for (const std::uint8_t b : label.bytes) hex += QByteArray::number(b + 0x100, 16).mid(1).toUpper().toStdString();
    EXPECT_EQ(hex, c.hex);
    EXPECT_EQ(label.rows, static_cast<int>(c.hex.size() / 22));
    EXPECT_EQ(label.printWidth, 88);
  }
}

class ThermalPrintTest : public ::testing::Test {
 protected:
  void SetUp() override { Output("bash", {TEST_CUPSD_SCRIPT, "reset", TEST_CUPS_DIR, TEST_CUPS_PORT}); }
};

// The queues and the reading of their labels: a label drawn here, bar by bar on the queue's
// own dots (two a module, from 20 dots in and 10 down), comes back dot for dot where it was
// drawn, the page's top left the graphic's first dot, and scans.
TEST_F(ThermalPrintTest, ALabelDrawnOnTheQueuesDotsComesBackDotForDot) {
  const Barcode barcode{"Code 128 - type B", "Tag-1234", "CODE-128:Tag-1234\n"};
  std::string fontText;
  const BarSymbol symbol = SymbolOf(barcode, fontText);
  constexpr int kLeft = 20, kTop = 10, kHeight = 100, kModule = 2;
  for (const LabelQueue& queue : kLabelQueues) {
    SCOPED_TRACE(queue.name);
    const testing::TestFolder dir("thermal");
    const fs::path pdf = dir / "drawn.pdf";
    {
      QPdfWriter writer(QString::fromStdString(pdf.string()));
      writer.setResolution(queue.dotsPerInch);
      writer.setPageSize(QPageSize(QSizeF(2, 1), QPageSize::Inch));
      writer.setPageMargins(QMarginsF());
      QPainter painter(&writer);
      int x = kLeft;
      for (const BarElement& e : symbol.elements) {
        if (e.dark) painter.fillRect(x, kTop, e.modules * kModule, kHeight, Qt::black);
        x += e.modules * kModule;
      }
    }
    LabelPort port(queue.Port());
    ASSERT_TRUE(port.Listening()) << "port " << queue.Port();
    Output("lp", {"-d", queue.name, "-o", "media=custom_2x1in_2x1in", "-o", "print-scaling=none",
                  QString::fromStdString(pdf.string())});
    const LabelGraphic label = ReceiveLabel(port, queue);
    ASSERT_FALSE(label.bytes.empty());
    EXPECT_EQ(Scan(label), barcode.read);
    EXPECT_EQ(ExpectWholeModules(label, symbol), kModule);
    const int row = BarRow(label);
    EXPECT_TRUE(label.Black(kLeft, kTop) && label.Black(kLeft, kTop + kHeight - 1));
    EXPECT_FALSE(label.Black(kLeft - 1, row) || label.Black(kLeft, kTop - 1) || label.Black(kLeft, kTop + kHeight));
  }
}

// A sheet of one ticket on the whole label, a little in from its top left corner, whose only
// line is the barcode: our own bars, as the barcode font "b28n" is not installed.
TicketSettings BarcodeTicket(const Barcode& barcode) {
  TicketSettings c = TicketSettings::Loaded();
  c.Set(fields::Across, "1");  // across
  c.Set(fields::Down, "1");    // down
  c.Set(fields::LSM, "100");   // left margin, twips
  c.Set(fields::TSM, "100");   // top margin
  c.Set(fields::LorP, "Portrait");
  for (const CheckField line : {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET,
                                fields::NPIT, fields::SPET, fields::SPIT, fields::SPText})
    c.Set(line, 0);
  for (const FontFields& set : kFontSets) c.Set(set.name, "DejaVu Sans");
  c.Set(fields::BC, 1);
  c.Set(fields::FN5, "b28n");
  c.Set(fields::FS5, "18");  // points: a Code 128 of eight characters fits across 2 inches
  c.Set(fields::T1, barcode.ctype);
  c.Set(fields::Text1, barcode.text);
  return c;
}

// The program's print run on each label printer: the label is as wide as the printer's, its
// barcode scans, and each of its bars and spaces is a whole number of the printer's dots a
// module.
TEST_F(ThermalPrintTest, PrintedBarcodesStandOnWholeDotsOfTheLabelPrinter) {
  const Barcode barcodes[] = {{"EAN-13", "590123412345", "EAN-13:5901234123457\n"},
                              {"UPC-A", "03600029145", "UPC-A:036000291452\n"},
                              {"Code 128 - type B", "Tag-1234", "CODE-128:Tag-1234\n"}};
  for (const LabelQueue& queue : kLabelQueues) {
    for (const Barcode& barcode : barcodes) {
      SCOPED_TRACE(std::string(queue.name) + " " + barcode.ctype);
      std::string fontText;
      const BarSymbol symbol = SymbolOf(barcode, fontText);
      SheetRun run(BarcodeTicket(barcode));
      const LabelGraphic label = PrintLabel(run, queue);
      ASSERT_FALSE(label.bytes.empty());
      EXPECT_EQ(Scan(label), barcode.read);
      EXPECT_GE(ExpectWholeModules(label, symbol), 1);
    }
  }
}

// An item's ticket on the whole label: its price and unit price on the left, and its 2D code at
// the label's right edge, near its top.
TEST_F(ThermalPrintTest, TwoDCodesStandOnWholeDotsOfTheLabelPrinter) {
  const std::string link = "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131";
  gs1::Gs1Data data;
  ASSERT_EQ(gs1::ReadElementString(testing::CoffeeAtItsPrice().elementString, data), std::nullopt);
  const struct {
    const char* kind;
    MatrixKind symbol;
    const char* identifier;
    std::string carried;
  } codes[] = {
      {"GS1 DataMatrix", MatrixKind::Gs1DataMatrix, "]d2",
       "0109520123456788"
       "3103000350"
       "3922249\x1d"
       "17270131"
       "10LOT42"},
      {"QR with GS1 Digital Link", MatrixKind::Qr, "]Q1", link},
  };
  for (const LabelQueue& queue : kLabelQueues) {
    for (const auto& code : codes) {
      SCOPED_TRACE(std::string(queue.name) + " " + code.kind);
      ModuleMatrix matrix;
      ASSERT_EQ(code.symbol == MatrixKind::Qr ? EncodeMatrix(InfoOf(code.symbol), link, matrix)
                                              : EncodeMatrix(InfoOf(code.symbol), data, matrix),
                std::nullopt);
      // 0.495 mm: 4 dots at 203 dpi (3.96, and never below the 0.396 mm a till reads), 6 at 300.
      const int module = queue.dotsPerInch == 203 ? 4 : 6;
      const int codeDots = matrix.WidthWithQuietZone() * module;
      const int codeLeftDots = queue.labelDots - codeDots - module;

      Barcode none{"Code 128 - type B", "", ""};
      TicketSettings settings = BarcodeTicket(none);
      settings.Set(fields::BC, 0);
      settings.Set(fields::NPIT, 1);
      settings.Set(fields::FS3, "8");
      settings.Set(fields::CodeKind, code.kind);
      settings.Set(fields::CodePlace, "At Left and Top");
      settings.Set(fields::CodeLeft, std::to_string(codeLeftDots * 1440 / queue.dotsPerInch + 1 - 100));
      settings.Set(fields::CodeTop, "-80");
      SheetRun run(settings,
                   std::make_unique<testing::ListedItems>(std::vector<TicketItem>{testing::CoffeeAtItsPrice()}));
      run.HandOverCurrent();
      const LabelGraphic label = PrintLabel(run, queue);
      ASSERT_FALSE(label.bytes.empty());

      const auto black = [&label](int x, int y) { return label.Black(x, y); };
      const testing::DotArea right{codeLeftDots, 0, queue.labelDots - codeLeftDots, label.rows};
      testing::DotArea symbol;
      EXPECT_EQ(testing::ExpectMatrixOnWholeDots(black, right, matrix, &symbol), module);
      // The text stays left of the code's quiet zone.
      EXPECT_EQ(testing::DarkExtent(black, {codeLeftDots, 0, matrix.quietModules * module, label.rows}).width, 0);
      // Read as a scanner aimed at it: the symbol and its quiet zone.
      const int quiet = matrix.quietModules * module;
      const testing::TestFolder cells("cell");
      const testing::CellReading read = testing::ReadCell(
          ZXINGREADER_EXECUTABLE, LabelImage(label),
          QRect(symbol.left - quiet, symbol.top - quiet, symbol.width + 2 * quiet, symbol.height + 2 * quiet),
          cells / "cell");
      ASSERT_EQ(read.zxing.size(), 1u);
      EXPECT_EQ(read.zxing[0].identifier, code.identifier);
      EXPECT_EQ(read.zxing[0].bytes, code.carried);
      // zbar reads QR codes, not Data Matrix.
      EXPECT_EQ(read.zbar, code.symbol == MatrixKind::Qr ? std::vector<std::string>{"QR-Code:" + link}
                                                         : std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace tagwright
