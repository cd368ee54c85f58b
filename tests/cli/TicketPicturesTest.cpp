// The pictures of tickets for the documentation, rendered as tagwright-cli render writes a PNG
// (RenderSheets, 300 dpi) from tickets of listed items, cut to the ticket and left in the build
// tree (TAGWRIGHT_TICKET_PICTURES); each is read back, so that a picture shows what scans:
// a ticket with a linear barcode and a GS1 DataMatrix, a reduced ticket with its prior price,
// a ticket with its unit price, and a weighed item's price-embedded EAN-13.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ListedItems.h"
#include "TestFolder.h"
#include "TicketReading.h"
#include "cli/RenderCommand.h"
#include "weighed/WeighedCode.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::CoffeeAtItsPrice;
using testing::ReducedCoffee;

// The ticket at 200, 200 twips, its code (where it has one) 2900 twips right of its left edge.
constexpr int kTicketCorner = 200;

// One ticket of the item, its lines in DejaVu Sans, the barcode as our own bars.
TicketSettings OneTicket() {
  TicketSettings s = TicketSettings::Loaded();
  s.Set(fields::Across, "1");
  s.Set(fields::Down, "1");
  s.Set(fields::LSM, std::to_string(kTicketCorner));
  s.Set(fields::TSM, std::to_string(kTicketCorner));
  s.Set(fields::Company, "Corner Shop");
  s.Set(fields::Coy, 1);
  s.Set(fields::ScriptOn, 0);
  s.Set(fields::NPET, 0);
  s.Set(fields::FS5, "20");
  for (const FontFields& set : kFontSets)
    if (set.name != fields::FN5) s.Set(set.name, "DejaVu Sans");
  return s;
}

// The ticket's PNG as render writes it, cut to what was drawn with a margin of paper.
QImage TicketPicture(const TicketSettings& settings, const TicketItem& item, const fs::path& scratch) {
  SheetRun run(settings, std::make_unique<testing::ListedItems>(std::vector<TicketItem>{item}));
  run.HandOverCurrent();
  const Rendered rendered = RenderSheets(run, scratch.string(), 1);
  EXPECT_EQ(rendered.problem, std::nullopt) << rendered.problem->text;
  const QImage page(QString::fromStdString(scratch.string()));
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
  constexpr int kMargin = 30;
  return page.copy(ink.adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

void Keep(const QImage& picture, const std::string& name) {
  fs::create_directories(TAGWRIGHT_TICKET_PICTURES);
  // A palette of the picture's own colours, as the window screenshots are kept: small files.
  const QImage small = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  EXPECT_TRUE(small.save(QString::fromStdString((fs::path(TAGWRIGHT_TICKET_PICTURES) / name).string()), "PNG", 9));
}

// A folder of the test's own, removed however the test ends.
class TicketPictures : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::set<std::string> Listing() const { return folder_.Listing(); }
  // What a file holds, byte for byte (an absolute path, or one inside the folder).
  std::string ReadFile(const std::string& path) const { return folder_.Read(path); }

  testing::TestFolder folder_{"pictures"};
};

TEST_F(TicketPictures, ATicketWithALinearBarcodeAndAGs1DataMatrix) {
  TicketSettings s = OneTicket();
  s.Set(fields::T1, "EAN-13");
  s.Set(fields::CodeKind, "GS1 DataMatrix");
  s.Set(fields::CodePlace, "At Left and Top");
  s.Set(fields::CodeLeft, "2900");
  s.Set(fields::CodeTop, "250");
  s.Set(fields::CodeModule, "0.6");
  const QImage picture = TicketPicture(s, CoffeeAtItsPrice(), Path("sheet.png"));
  Keep(picture, "ticket-barcode-and-datamatrix.png");
  const fs::path file = Path("read.png");
  picture.save(QString::fromStdString(file.string()));
  EXPECT_EQ(testing::ReadWithZbar(file), std::vector<std::string>{"EAN-13:9520123456788"});
  // The code alone, as a scanner aimed at it reads it.
  const testing::CellReading code =
      testing::ReadCell(ZXINGREADER_EXECUTABLE, picture, QRect(picture.width() - 260, 0, 260, 320), Path("code"));
  ASSERT_EQ(code.zxing.size(), 1u);
  EXPECT_EQ(code.zxing[0].identifier, "]d2");
}

TEST_F(TicketPictures, AReducedTicketWithItsPriorPrice) {
  TicketSettings s = OneTicket();
  s.Set(fields::BC, 0);
  s.Set(fields::SPIT, 1);  // and the strike-through of the normal price with it
  s.Set(fields::Reduction.on, 1);
  s.Set(fields::Promotion.on, 1);
  Keep(TicketPicture(s, ReducedCoffee(), Path("sheet.png")), "ticket-reduced.png");
}

TEST_F(TicketPictures, ATicketWithItsUnitPrice) {
  TicketSettings s = OneTicket();
  s.Set(fields::BC, 0);
  Keep(TicketPicture(s, CoffeeAtItsPrice(), Path("sheet.png")), "ticket-unit-price.png");
}

// Cheese weighed at the counter: 0,750 kg at 4,59 € a kilogram, 3,44 €, in a code of the shop's
// prefix 21, item 12345 and the price.
TEST_F(TicketPictures, AWeighedItemsTicket) {
  std::string code;
  ASSERT_EQ(BuildWeighedCode(*FindWeighedLayout("IIIII V PPPP"), {21, 12345, 344}, code), std::nullopt);
  TicketItem cheese;
  cheese.id = 9;
  cheese.name = "Gouda, young";
  cheese.stockNo = "G-12345";
  cheese.barcode = code;
  cheese.symbology = "EAN-13";
  cheese.normalPriceIncl = "3,44";
  cheese.script = "0,750 kg";
  cheese.unitPrice = "4,59 \u20ac/kg";
  TicketSettings s = OneTicket();
  s.Set(fields::ScriptOn, 1);
  const QImage picture = TicketPicture(s, cheese, Path("sheet.png"));
  Keep(picture, "ticket-weighed.png");
  const fs::path file = Path("read.png");
  picture.save(QString::fromStdString(file.string()));
  EXPECT_EQ(testing::ReadWithZbar(file), std::vector<std::string>{"EAN-13:" + code});
}

}  // namespace
}  // namespace tagwright
