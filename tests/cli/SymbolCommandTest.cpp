// tagwright-cli encode and barcode for 2D symbols and weighed items' codes, in-process: what the
// files hold read back by ZXingReader and zbarimg, the JSON, and the refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "InProcessCli.h"
#include "SymbolReaders.h"
#include "TestFolder.h"

namespace tagwright {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The file as a PNG that the readers take: a PDF rasterised by cairo, an SVG by Qt's renderer
// at its own dots (where every dot must then be ink or paper), a PNG as it is.
fs::path AsPng(const fs::path& file) {
  if (file.extension() == ".png") return file;
  const fs::path png = fs::path(file).replace_extension(".read.png");
  if (file.extension() == ".pdf") {
    testing::CommandOutput("pdftocairo -r 300 -singlefile -png " + testing::ShellWord(file.string()) + " " +
                           testing::ShellWord(fs::path(png).replace_extension("").string()));
    return png;
  }
  QSvgRenderer svg(QString::fromStdString(file.string()));
  QImage image(svg.viewBox().size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    svg.render(&painter);
  }
  int grey = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      grey += image.pixel(x, y) != qRgb(0, 0, 0) && image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_EQ(grey, 0) << "dots neither ink nor paper in " << file;
  image.save(QString::fromStdString(png.string()), "PNG");
  return png;
}

struct Drawn {
  std::vector<std::string> typeAndText;  // the words after "barcode"
  std::string identifier, carried;
};

TEST(SymbolCommand, BarcodeFilesReadBackAsTheCarriedData) {
  const Drawn cases[] = {
      {{"--type", "GS1 DataMatrix", "(01)09520123456788(3103)000350"}, "]d2", "01095201234567883103000350"},
      {{"--type", "GS1 DataMatrix", "[01]09520123456788[10]AB(C)[3103]000350"},
       "]d2",
       "010952012345678810AB(C)\x1d"
       "3103000350"},
      {{"--type", "DataMatrix", "Käse 2,49 €"}, "]d1", "K\xe4se 2,49 \x80"},
      {{"--type", "DataMatrix", "--hex", "00 41 ff"}, "]d1", std::string("\0A\xff", 3)},
      {{"--type", "QR", "https://id.gs1.org/01/09520123456788/10/AB1"},
       "]Q1",
       "https://id.gs1.org/01/09520123456788/10/AB1"},
      {{"--type", "QR", "--module", "1", "https://example.com/k"}, "]Q1", "https://example.com/k"},
      // An element string as its GS1 Digital Link URI, on GS1's resolver where the shop names
      // no domain of its own.
      {{"--type", "QR", "--digital-link", "(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42"},
       "]Q1",
       "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131"},
  };
  testing::TestFolder dir("symbol");
  dir.BecomeHome();
  for (const Drawn& c : cases) {
    for (const std::string ending : {".png", ".svg", ".pdf"}) {
      const fs::path file = dir / ("drawn" + ending);
      std::vector<std::string> args = {"barcode", "--out", file.string()};
      args.insert(args.end(), c.typeAndText.begin(), c.typeAndText.end());
      SCOPED_TRACE(c.typeAndText.back() + ending);
      const testing::Outcome run = testing::Cli(args);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out + run.err, "");
      const fs::path png = AsPng(file);
      const std::vector<testing::ZxingReading> read = testing::ReadWithZxing(ZXINGREADER_EXECUTABLE, png);
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0].identifier, c.identifier);
      EXPECT_EQ(read[0].bytes, c.carried);
      fs::remove(file);
      fs::remove(png);
    }
  }
}

TEST(SymbolCommand, EncodeSaysTheCarriedDataAndTheReadableText) {
  const struct {
    std::vector<std::string> args;
    json want;
  } cases[] = {
      {{"encode", "--json", "--type", "GS1 DataMatrix", "(01)09520123456788(10)AB1(3103)000350"},
       {{"type", "GS1 DataMatrix"},
        {"identifier", "]d2"},
        {"carried",
         "010952012345678810AB1\x1d"
         "3103000350"},
        {"hri", "(01)09520123456788(10)AB1(3103)000350"},
        {"rows", 20},
        {"columns", 20},
        {"quiet_modules", 1}}},
      {{"encode", "--json", "--type", "QR", "https://id.gs1.org/01/09520123456788"},
       {{"type", "QR"},
        {"identifier", "]Q1"},
        {"carried", "https://id.gs1.org/01/09520123456788"},
        {"hri", "https://id.gs1.org/01/09520123456788"},
        {"rows", 29},
        {"columns", 29},
        {"quiet_modules", 4}}},
      {{"encode", "--json", "--type", "EAN-13 price", "--layout", "IIIII V PPPP", "--prefix", "21", "--item", "12345",
        "--price", "2,49"},
       {{"type", "EAN-13 price"},
        {"layout", "IIIII V PPPP"},
        {"identifier", "]E0"},
        {"carried", "2112345102498"},
        {"hri", "2 112345 102498"},
        {"prefix", 21},
        {"item", 12345},
        {"price", 249}}},
      {{"encode", "--json", "--type=EAN-13 price", "--layout=IIIII V WWWW", "--prefix=25", "--item=31",
        "--weight=0.75"},
       {{"type", "EAN-13 price"},
        {"layout", "IIIII V WWWW"},
        {"identifier", "]E0"},
        {"carried", "2500031407505"},
        {"hri", "2 500031 407505"},
        {"prefix", 25},
        {"item", 31},
        {"weight", 750}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const testing::Outcome run = testing::Cli(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(json::parse(run.lines[0]), c.want);
  }
}

// Without --json: a 2D symbol's modules a row a line; a weighed item's code as the barcode font
// writes EAN-13, the same as encode --type EAN-13 gives for its first twelve digits.
TEST(SymbolCommand, EncodePrintsWhatIsDrawn) {
  const testing::Outcome qr = testing::Cli({"encode", "--type", "QR", "1"});
  ASSERT_EQ(qr.status, 0);
  ASSERT_EQ(qr.lines.size(), 21u);
  EXPECT_EQ(qr.lines[0], "111111101101001111111");  // zint --dump: FE D3 F8
  const testing::Outcome weighed = testing::Cli({"encode", "--type", "EAN-13 price", "--layout", "IIIII V PPPP",
                                                 "--prefix", "21", "--item", "12345", "--price", "2.49"});
  const testing::Outcome ean = testing::Cli({"encode", "--type", "EAN-13", "211234510249"});
  ASSERT_EQ(weighed.status, 0) << weighed.err;
  EXPECT_EQ(weighed.out, ean.out);
}

TEST(SymbolCommand, AWeighedItemsCodeScansAsItsDigits) {
  const testing::TestFolder dir("symbol");
  const fs::path file = dir / "weighed.png";
  const testing::Outcome run =
      testing::Cli({"barcode", "--type", "EAN-13 price", "--layout", "IIII V PPPPP", "--prefix", "23", "--item", "815",
                    "--price", "146,85", "--out", file.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ReadWithZbar(file), std::vector<std::string>{"EAN-13:2308156146855"});
}

TEST(SymbolCommand, RefusalsAndWrongWords) {
  const testing::TestFolder dir("symbol");
  const fs::path file = dir / "refused.png";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"encode", "--type", "QR", std::string(5597, '1')},
       1,
       "tagwright-cli: QR refuses the data: it carries 5597 characters, and its largest symbol at most 5596\n"},
      {{"encode", "--type", "EAN-13 price", "--layout", "IIIII V PPPP", "--prefix", "21", "--item", "1", "--price",
        "100"},
       1,
       "tagwright-cli: the layout IIIII V PPPP holds prices from 0 to 9999 in the money's smallest unit, not 10000\n"},
      {{"encode", "--type", "EAN-13 price", "--layout", "IIIII V PPPP", "--prefix", "31", "--item", "1", "--price",
        "1"},
       1,
       "tagwright-cli: a weighed item's code starts with 20 to 29, not 31\n"},
      {{"encode", "--type", "EAN-13 price", "--layout", "IIIII V PPPP", "--prefix", "21", "--item", "1", "--price",
        "2,499"},
       2,
       "tagwright-cli: --price takes a number such as 2,49, with at most 2 decimals after a comma or point, not "
       "\"2,499\"\nRun 'tagwright-cli --help' for usage.\n"},
      {{"encode", "--type", "EAN-13 price", "--layout", "IIIII V WWWW", "--prefix", "21", "--item", "1", "--price",
        "1"},
       2,
       "tagwright-cli: the layout IIIII V WWWW needs --prefix, --item and --weight (and no --price)\n"
       "Run 'tagwright-cli --help' for usage.\n"},
      {{"encode", "--type", "EAN-13 price", "--layout", "PPPP"},
       2,
       "tagwright-cli: unknown --layout \"PPPP\"; the layouts are:\n  IIIII V PPPP\n  IIIII PPPPP\n  IIII V PPPPP\n"
       "  IIIII V WWWW\n  IIIII WWWWW\nRun 'tagwright-cli --help' for usage.\n"},
      {{"encode", "--type", "QR", "--out", file.string(), "x"},
       2,
       "tagwright-cli: --out, --module and --size belong to the barcode command\nRun 'tagwright-cli --help' for "
       "usage.\n"},
      {{"barcode", "--type", "QR", "--module", "0.05", "x", "--out", file.string()},
       2,
       "tagwright-cli: --module takes millimetres from 0.1 to 10, not \"0.05\"\nRun 'tagwright-cli --help' for "
       "usage.\n"},
      {{"barcode", "--type", "QR", "x"},
       2,
       "tagwright-cli: barcode needs --out FILE\nRun 'tagwright-cli --help' for usage.\n"},
      {{"encode", "--type", "QR", "--digital-link", "(01)09520123456789"},
       1,
       "tagwright-cli: (01) 09520123456789: the check digit should be 8\n"},
      {{"encode", "--type", "DataMatrix", "--digital-link", "(01)09520123456788"},
       2,
       "tagwright-cli: --digital-link belongs to --type QR\nRun 'tagwright-cli --help' for usage.\n"},
      {{"encode", "--type", "GS1 DataMatrix", "--hex", "41"},
       2,
       "tagwright-cli: --hex is for DataMatrix and QR; a GS1 element string is written out\n"
       "Run 'tagwright-cli --help' for usage.\n"},
      {{"encode", "--type", "DataMatrix"},
       2,
       "tagwright-cli: missing TEXT (give \"\" for an empty text)\nRun 'tagwright-cli --help' for usage.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[2]);
    const testing::Outcome run = testing::Cli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(file));
  }
}

// GS1 data is checked against the dictionary before anything is drawn: each refusal names the
// AI and the rule it breaks, in either form of brackets, and no file is written.
TEST(SymbolCommand, GS1DataMatrixRefusesNamingTheAiAndTheRule) {
  const testing::TestFolder dir("symbol");
  const fs::path file = dir / "gs1-refused.png";
  const struct {
    std::string data, why;
  } cases[] = {
      {"(01)09520123456788(3103)000350(3922)249(17)271301", "(17) 271301: there is no month 13"},
      {"(01)09520123456788(3922)249",
       "(3922) PRICE needs (30) VAR. COUNT, (31nn), (32nn), (35nn) or (36nn) beside it, such as (3100) NET WEIGHT "
       "(kg)"},
      {"(01)09520123456789", "(01) 09520123456789: the check digit should be 8"},
      {"[01]09520123456789[10]AB(C)", "(01) 09520123456789: the check digit should be 8"},
      {"(01)09520123456788(17)271301", "(17) 271301: there is no month 13"},
      {"(01)09520123456788(10)LOT42LOT42LOT42LOT42X", "(10) is at most 20 characters"},
      {"(01)09520123456788(7777)A", "(7777) is no GS1 application identifier"},
      {"01095201234567", "GS1 data starts with an AI in brackets, such as (01), where it reads \"01095201234567\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    for (const std::string command : {"barcode", "encode"}) {
      std::vector<std::string> args = {command, "--type", "GS1 DataMatrix", c.data};
      if (command == "barcode") args.insert(args.end(), {"--out", file.string()});
      const testing::Outcome run = testing::Cli(args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "tagwright-cli: " + c.why + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(fs::exists(file));
    }
  }
}

// A wrong --type lists these types beside the window's symbologies.
TEST(SymbolCommand, AnUnknownTypeListsTheSymbolTypesToo) {
  const testing::Outcome run = testing::Cli({"encode", "--type", "Aztec", "x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("\n  Code 39\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\n  GS1 DataMatrix\n  DataMatrix\n  QR\n  EAN-13 price\nRun"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tagwright
