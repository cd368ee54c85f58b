// tagwright-cli render, run as a program: where the first ticket lands on the PNG, the PDF's
// pages and text (read back by poppler), the barcodes of a sheet (read back by zbarimg), and
// the one "Settings Error" of a bad setting.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Shell.h"
#include "TestFolder.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::Shell;

class Render : public ::testing::Test {
 protected:
  // A settings file holding a loaded window's values with the given ones set.
  std::string Settings(const std::vector<std::pair<TextField, std::string>>& texts) const {
    TicketSettings settings = TicketSettings::Loaded();
    for (const auto& [field, value] : texts) {
      settings.Set(field, value);
      EXPECT_EQ(settings.Text(field), value) << "the settings did not take it";
    }
    const std::string path = dir_.Path("VomoSett.txt");
    std::ofstream(path, std::ios::binary) << FormatSettingsLine(settings).bytes;
    return path;
  }

  std::pair<int, std::string> Cli(const std::string& args) const {
    return Shell(std::string("cd '") + dir_.Root().string() + "' && '" + TAGWRIGHT_CLI + "' render " + args + " 2>&1");
  }

  testing::TestFolder dir_{"render"};
};

int Dots300(double twips) { return static_cast<int>(std::lround(twips * 300 / 1440)); }

bool Dark(QRgb p) { return qGray(p) < 128; }

TEST_F(Render, FirstCompanyLineStandsAtTheMargins) {
  // A settings file in the working directory is read without --settings.
  Settings({{fields::Company, "HHHH"}});
  const auto [status, out] = Cli("--out sheet.png");
  ASSERT_EQ(status, 0) << out;
  QImage image(QString::fromStdString(dir_.Path("sheet.png")));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(2480, 3508)) << "A4 at 300 dpi";
  const int margin = Dots300(500);
  int inside = 0, before = 0;
  for (int y = 0; y < margin + 40; ++y) {
    for (int x = 0; x < margin + 150; ++x) {
      if (!Dark(image.pixel(x, y))) continue;
      if (x < margin || y < margin)
        ++before;
      else
        ++inside;
    }
  }
  EXPECT_EQ(before, 0);
  EXPECT_GT(inside, 100);
  // The H's stem starts within a few dots of the left margin.
  bool stemNearEdge = false;
  for (int y = margin; y < margin + 40; ++y)
    for (int x = margin; x < margin + 6; ++x) stemNearEdge |= Dark(image.pixel(x, y));
  EXPECT_TRUE(stemNearEdge);
}

TEST_F(Render, PdfHasThePagesAndTheTypedText) {
  const std::string settings = Settings({{fields::Company, "Corner Grocer"}});
  const auto [status, out] = Cli("--settings '" + settings + "' --pages 4 --out sheet.pdf");
  ASSERT_EQ(status, 0) << out;
  const auto [infoStatus, info] = Shell("pdfinfo '" + dir_.Path("sheet.pdf") + "'");
  ASSERT_EQ(infoStatus, 0);
  EXPECT_NE(info.find("Pages:           4\n"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
  const auto [textStatus, text] = Shell("pdftotext -f 4 -l 4 '" + dir_.Path("sheet.pdf") + "' -");
  ASSERT_EQ(textStatus, 0);
  EXPECT_NE(text.find("Corner Grocer"), std::string::npos) << text;
}

TEST_F(Render, PagesDefaultToTheSettingsAndLandscapeTurnsThePage) {
  Settings({{fields::NoOfPages, "2"}, {fields::LorP, "Landscape"}});
  const auto [status, out] = Cli("--out sheet.pdf");
  ASSERT_EQ(status, 0) << out;
  const auto [infoStatus, info] = Shell("pdfinfo '" + dir_.Path("sheet.pdf") + "'");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
}

// The window's box, and below it the informative line that names the box that is wrong.
TEST_F(Render, BadSettingIsTheSettingsError) {
  struct Case {
    TextField field;
    std::string value, line;
  };
  for (const Case& c : {
           Case{fields::LSM, "5OO", R"-("Left Start Margin (twips)" is "5OO", which is not a number.)-"},
           Case{fields::FS5, "0", R"-("Font Size" of Barcode is "0"; font sizes are above 0 and at most 2048.)-"},
           Case{fields::FC2, "16", R"-("Font Color" of Inventory No is 16; colours are 0 to 15.)-"},
           Case{fields::NoOfPages, "x", R"-("Number of pages" is "x", which is not a number.)-"},
           Case{fields::Company, "\x1b[2J", ""},  // a text drawn as it stands: no failure
           Case{fields::Down, "\x1b[2J", R"-("# Impressions down" is "\x1b[2J", which is not a number.)-"},
       }) {
    SCOPED_TRACE(c.field.Table().field);
    Settings({{c.field, c.value}});
    const auto [status, out] = Cli("--out sheet.pdf");
    EXPECT_EQ(status, c.line.empty() ? 0 : 1);
    EXPECT_EQ(out, c.line.empty() ? ""
                                  : "Settings Error: There is some error with your settings (eg: Alpha instead of "
                                    "Numerals). Please remedy and retry.\n" +
                                        c.line + "\n");
  }
}

// Without a settings file the sheets come from a new window's values, and the tool says so.
TEST_F(Render, WithoutASettingsFileANewWindowIsLaidOutAndSaidSo) {
  const auto [status, out] = Cli("--out sheet.pdf");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "tagwright-cli: no settings file VomoSett.txt could be read in the working directory, so a new "
            "window's values are laid out\n");
  EXPECT_TRUE(fs::exists(dir_.Path("sheet.pdf")));
}

// Texts and counts without measure end in bounded time: a barcode of a million characters on
// every ticket renders, with only the bars that can show on the page in the file, and a
// million tickets across and down are refused with the reason.
TEST_F(Render, AMillionCharacterBarcodeRendersAndAMillionTicketsAreRefused) {
  Settings({{fields::T1, "Code 128 - type B"}, {fields::Text1, std::string(1000000, 'A')}});
  auto [status, out] = Cli("--out sheet.pdf");
  ASSERT_EQ(status, 0) << out;
  EXPECT_LT(fs::file_size(dir_.Path("sheet.pdf")), 2u << 20);
  EXPECT_EQ(Shell("pdfinfo '" + dir_.Path("sheet.pdf") + "' >/dev/null").first, 0);

  Settings({{fields::Across, "1000000"}, {fields::Down, "1000000"}});
  std::tie(status, out) = Cli("--out sheet.pdf");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out,
            "Settings Error: There is some error with your settings (eg: Alpha instead of Numerals). "
            "Please remedy and retry.\nA sheet holds at most 10000 tickets: make \"# Impressions across\" or "
            "\"# Impressions down\" smaller.\n");
}

// A first ticket beyond the sheet's cells is refused, not laid out as a blank page.
TEST_F(Render, AFirstTicketBeyondTheSheetIsRefused) {
  Settings({{fields::Across, "3"}, {fields::Down, "6"}});
  const auto [status, out] = Cli("--first 19 --out sheet.pdf");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "tagwright-cli: The first ticket, 19, lies beyond the 18 tickets of a sheet (3 across, 6 down).\n");
  EXPECT_FALSE(fs::exists(dir_.Path("sheet.pdf")));
  EXPECT_EQ(Cli("--first 18 --out sheet.pdf").first, 0);
}

TEST_F(Render, CommandLineMistakes) {
  EXPECT_EQ(Cli("").first, 2);
  EXPECT_EQ(Cli("--out sheet.svg").first, 2);
  EXPECT_EQ(Cli("--pages 0 --out sheet.pdf").first, 2);
  EXPECT_EQ(Cli("--settings missing.txt --out sheet.pdf").first, 2);
  EXPECT_EQ(Cli("--out /nonexistent-dir/sheet.png").first, 3);
}

struct DecodeCase {
  std::string type;
  std::string text;
  std::string read;  // what zbarimg reports
};

class RenderDecode : public Render, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(RenderDecode, BarcodesOfTheSheetScan) {
  const DecodeCase& c = GetParam();
  // One ticket, so that no neighbour's text runs into the bars.
  Settings({{fields::T1, c.type}, {fields::Text1, c.text}, {fields::Across, "1"}, {fields::Down, "1"}});
  const auto [status, out] = Cli("--out sheet.pdf");
  ASSERT_EQ(status, 0) << out;
  ASSERT_EQ(Shell("pdftoppm -r 300 -png -f 1 -l 1 '" + dir_.Path("sheet.pdf") + "' '" + dir_.Path("page") + "'").first,
            0);
  const auto [zbarStatus, read] = Shell("zbarimg --nodbus -q -Supca.enable '" + dir_.Path("page-1.png") + "'");
  EXPECT_EQ(zbarStatus, 0);
  EXPECT_EQ(read, c.read + "\n");
}

INSTANTIATE_TEST_SUITE_P(Symbologies, RenderDecode,
                         ::testing::Values(DecodeCase{"EAN-13", "590123412345", "EAN-13:5901234123457"},
                                           DecodeCase{"UPC-A", "03600029145", "UPC-A:036000291452"},
                                           DecodeCase{"Code 128 - type B", "Abc-12", "CODE-128:Abc-12"},
                                           // A new window's check-digit box is ticked: B is the modulo 43 digit.
                                           DecodeCase{"Code 39", "TAG-42", "CODE-39:TAG-42B"}),
                         [](const auto& test) {
                           std::string name;
                           for (char ch : test.param.type)
                             if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
                               name += ch;
                           return name;
                         });

}  // namespace
}  // namespace tagwright
