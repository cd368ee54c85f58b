// What render and print read before their run: the settings file and the lines file beside it,
// and the Digital Link domain from the configuration; then a sheet of listed items rendered as
// render writes it, its 2D codes read back by ZXingReader and zbarimg, its lines by pdftotext.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QImage>

#include "ListedItems.h"
#include "TestFolder.h"
#include "TicketReading.h"
#include "cli/RenderCommand.h"
#include "cli/SheetCommand.h"
#include "settings/LinesFile.h"
#include "settings/SettingsFile.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::ListedItems;
using testing::ReducedCoffee;

// The configuration folder of this program's own, before anything reads the configuration: Qt
// finds the folder once for the whole program. It goes when the program ends.
testing::TestFolder& ConfigFolder() {
  static testing::TestFolder folder("sheet-lines-config");
  return folder;
}
const fs::path kConfigFolder = [] {
  const fs::path folder = ConfigFolder().Folder("Tagwright").parent_path();
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  return folder;
}();

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SheetLines : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove(kConfigFolder / "Tagwright" / "Tagwright.conf"); }
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  testing::TestFolder folder_{"sheet-lines"};
  // The settings of a command given --settings FILE.
  TicketSettings Loaded(const std::string& file) {
    options.settingsFile = file;
    SheetCommand command(options, "render", err);
    EXPECT_EQ(command.LoadSettings(), std::nullopt);
    return command.Settings();
  }

  SheetOptions options;
  std::ostringstream err;
};

// The lines file beside the named settings file is read with it; an old settings file without
// one reads as before, with the lines the law asks for.
TEST_F(SheetLines, TheLinesFileIsReadBesideTheSettingsFile) {
  TicketSettings saved = TicketSettings::Loaded();
  saved.Set(fields::Company, "Corner shop");
  ASSERT_EQ(SaveSettings(saved, Path("shop.txt")).problem, std::nullopt);
  const TicketSettings old = Loaded(Path("shop.txt"));
  EXPECT_EQ(old, saved);
  EXPECT_TRUE(old.On(fields::PriorPrice.on) && old.On(fields::UnitPrice.on));

  WriteFile(Path("shop-lines.txt"), "CodeKind=GS1 DataMatrix\nPriorWords=Vorher:\nUnitOn=0\n");
  const TicketSettings withLines = Loaded(Path("shop.txt"));
  EXPECT_EQ(withLines.Text(fields::Company), "Corner shop");
  EXPECT_EQ(withLines.Text(fields::CodeKind), "GS1 DataMatrix");
  EXPECT_EQ(withLines.Text(fields::PriorPrice.words), "Vorher:");
  EXPECT_FALSE(withLines.On(fields::UnitPrice.on));
  EXPECT_EQ(err.str(), "");
}

TEST_F(SheetLines, TheDigitalLinkDomainIsTheConfigurations) {
  SheetCommand without(options, "render", err);
  EXPECT_EQ(without.Run().LinkDomain(), "https://id.gs1.org");
  WriteFile((kConfigFolder / "Tagwright" / "Tagwright.conf").string(),
            "[DigitalLink]\nDomain=https://shop.example/dl\n");
  SheetCommand with(options, "render", err);
  EXPECT_EQ(with.Run().LinkDomain(), "https://shop.example/dl");
}

// A sheet rendered as render writes it: the reduced coffee's lines as text in the PDF, and its
// 2D code, a GS1 DataMatrix or a QR code of its Digital Link, read back from the PNG.
TEST_F(SheetLines, RenderedTicketsCarryTheirLinesAndCodes) {
  const std::string carried =
      "0109520123456788"
      "3103000350"
      "3922249\x1d"
      "17270131"
      "10LOT42";
  const std::string link = "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131";
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Across, "2");
  settings.Set(fields::Down, "1");
  settings.Set(fields::GBC, "5000");
  // The codes right of the lines, where they can be cut out of the page alone.
  settings.Set(fields::CodePlace, "At Left and Top");
  settings.Set(fields::CodeLeft, "3400");
  settings.Set(fields::SPIT, 1);
  settings.Set(fields::Reduction.on, 1);
  settings.Set(fields::Promotion.on, 1);
  settings.Set(fields::BC, 0);
  ASSERT_EQ(SaveSettings(settings, Path("VomoSett.txt")).problem, std::nullopt);
  ASSERT_EQ(SaveLines(settings, Path("VomoSett.txt")), std::nullopt);

  const TicketSettings loaded = Loaded(Path("VomoSett.txt"));
  for (const std::string kind : {"GS1 DataMatrix", "QR with GS1 Digital Link"}) {
    SCOPED_TRACE(kind);
    TicketSettings run = loaded;
    run.Set(fields::AutoCount, "1");
    run.Set(fields::CodeKind, kind);
    for (const std::string ending : {".pdf", ".png"}) {
      SheetRun sheets(run, std::make_unique<ListedItems>(std::vector<TicketItem>{ReducedCoffee(), ReducedCoffee()}));
      sheets.HandOverCurrent();
      const Rendered rendered = RenderSheets(sheets, Path("sheet" + ending), 1);
      ASSERT_EQ(rendered.problem, std::nullopt) << rendered.problem->text;
    }
    const std::string text =
        testing::CommandOutput("pdftotext -layout " + testing::ShellWord(Path("sheet.pdf")) + " -");
    for (const char* line :
         {"Lowest price of the last 30 days: 2,49", "-20 %", "5,69 \u20ac/kg", "Offer valid 1.3.\u20137.3."})
      EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    // Each of the two codes, 5000 twips apart from 3900, 500, read on its own with paper round it.
    const QImage page(QString::fromStdString(Path("sheet.png")));
    ASSERT_FALSE(page.isNull());
    for (const int column : {0, 1}) {
      const testing::CellReading read = testing::ReadCell(
          ZXINGREADER_EXECUTABLE, page, testing::CellDots(3700 + column * 5000, 300, 1500, 1500, 300), Path("sheet"));
      ASSERT_EQ(read.zxing.size(), 1u) << "ticket " << column + 1;
      EXPECT_EQ(read.zxing[0].identifier, kind == "GS1 DataMatrix" ? "]d2" : "]Q1");
      EXPECT_EQ(read.zxing[0].bytes, kind == "GS1 DataMatrix" ? carried : link);
      // zbar reads QR codes, not Data Matrix.
      EXPECT_EQ(read.zbar,
                kind == "GS1 DataMatrix" ? std::vector<std::string>{} : std::vector<std::string>{"QR-Code:" + link});
    }
  }
}

}  // namespace
}  // namespace tagwright
