// A weighed item's code drawn as the window draws EAN-13 bars and read back by two independent
// scanners' decoders: each reads exactly the code built, and the item comes back from it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>

#include "PageImage.h"
#include "SymbolReaders.h"
#include "TestFolder.h"
#include "barcode/BarcodePipeline.h"
#include "barcodeqt/BarDrawing.h"
#include "weighed/WeighedCode.h"

namespace tagwright {
namespace {

constexpr int kDotsPerInch = 300;

// The code as EAN-13 bars with their quiet zones and digits, in a PNG file of the folder.
std::filesystem::path DrawnCode(const testing::TestFolder& dir, const std::string& code) {
  BarcodePipeline ean;
  ean.SetSymbology("EAN-13");
  ean.SetCheckDigit(1);
  ean.SetBarcodeText(code.substr(0, 12));
  EXPECT_TRUE(ean.RefreshBarcode().Clean());
  QImage image = testing::PageImage(kDotsPerInch, {700, 300});
  BarLineStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = kDotsPerInch;
  style.withQuietZones = true;
  {
    QPainter painter(&image);
    DrawBarcodeLine(painter, {20, 20}, "EAN-13", ean.ModifiedText(), style);
  }
  const std::filesystem::path path = dir / (code + ".png");
  EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
  return path;
}

TEST(WeighedCodeDrawn, ScannersReadTheCodeAndTheItemComesBack) {
  const struct {
    std::string_view layout;
    WeighedItem item;
  } cases[] = {
      {"IIIII V PPPP", {21, 12345, 249}}, {"IIIII V PPPP", {29, 99999, 9999}}, {"IIIII PPPPP", {22, 4711, 1299}},
      {"IIIII PPPPP", {20, 1, 99999}},    {"IIII V PPPPP", {23, 815, 14685}},  {"IIII V PPPPP", {28, 9999, 0}},
      {"IIIII V WWWW", {25, 31, 750}},    {"IIIII WWWWW", {26, 1, 12500}},
  };
  const testing::TestFolder dir("weighed");
  for (const auto& c : cases) {
    const WeighedLayout& layout = *FindWeighedLayout(c.layout);
    std::string code;
    ASSERT_EQ(BuildWeighedCode(layout, c.item, code), std::nullopt);
    SCOPED_TRACE(std::string(c.layout) + " " + code);
    const std::filesystem::path picture = DrawnCode(dir, code);

    EXPECT_EQ(testing::ReadWithZbar(picture), std::vector<std::string>{"EAN-13:" + code});
    const std::vector<testing::ZxingReading> read = testing::ReadWithZxing(ZXINGREADER_EXECUTABLE, picture);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].format, "EAN-13");
    EXPECT_EQ(read[0].identifier, "]E0");
    EXPECT_EQ(read[0].bytes, code);

    WeighedItem back;
    ASSERT_EQ(ReadWeighedCode(layout, read[0].bytes, back), std::nullopt);
    EXPECT_EQ(back.prefix, c.item.prefix);
    EXPECT_EQ(back.item, c.item.item);
    EXPECT_EQ(back.value, c.item.value);
  }
}

}  // namespace
}  // namespace tagwright
