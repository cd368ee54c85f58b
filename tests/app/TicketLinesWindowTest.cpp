// The ticket lines window under the offscreen platform: "Ticket lines…" opens it, its boxes show
// and edit the settings as the main window's do, Save Settings keeps them in the lines file and
// the next window's first activation reads them back; and Preview draws an item's lines and 2D
// code through the same sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ListedItems.h"
#include "PreviewPixels.h"
#include "ShownMainWindow.h"
#include "TicketReading.h"
#include "app/MainWindowControls.h"
#include "app/PreviewWindow.h"
#include "items/ConfigurationFile.h"
#include "settings/LinesFile.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using TicketLinesWindow = testing::ShownMainWindowTest;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

QWidget* OpenLines(MainWindow& window) {
  qobject_cast<QPushButton*>(window.Control("LinesButton"))->click();
  QApplication::processEvents();
  return window.TicketLines();
}

// Every field of the lines file has its box in the ticket lines window, named for a screen
// reader by its line and column, showing the settings' value.
TEST_F(TicketLinesWindow, EveryFieldOfTheLinesFileHasItsBoxThere) {
  QWidget* lines = OpenLines(*window);
  ASSERT_TRUE(lines->isVisible());
  EXPECT_EQ(lines->windowTitle(), "Ticket Lines");
  int boxes = 0;
  for (const SettingsField& f : kRecordFields) {
    if (!f.linesFile) continue;
    ++boxes;
    QWidget* box = window->Control(f.control);
    ASSERT_NE(box, nullptr) << f.field;
    EXPECT_EQ(box->window(), lines) << f.field;
    EXPECT_EQ(box->accessibleName().toStdString(), std::string(f.line) + " " + std::string(f.caption));
    if (f.kind == FieldKind::Text) {
      EXPECT_EQ(window->GetText(f.control), window->Values().TextAt(f)) << f.field;
    } else {
      EXPECT_EQ(window->GetCheck(f.control), window->Values().CheckAt(f)) << f.field;
    }
  }
  EXPECT_EQ(boxes, kLinesFieldCount);
}

// An edit of a box is an edit of the settings, and a change of the settings shows in the box; a
// box of choices offers its field's choices alone.
TEST_F(TicketLinesWindow, ItsBoxesAreBoundToTheSettings) {
  OpenLines(*window);
  auto* words = qobject_cast<QLineEdit*>(window->Control("PriorWords"));
  words->selectAll();
  words->insert(QStringLiteral("Niedrigster Preis:"));
  EXPECT_EQ(window->Values().Text(fields::PriorPrice.words), "Niedrigster Preis:");

  qobject_cast<QCheckBox*>(window->Control("ReductionOn"))->click();
  EXPECT_TRUE(window->Values().On(fields::Reduction.on));

  auto* kind = qobject_cast<QComboBox*>(window->Control("CodeKind"));
  ASSERT_FALSE(kind->isEditable());
  QStringList offered;
  for (int i = 0; i < kind->count(); ++i) offered << kind->itemText(i);
  EXPECT_EQ(offered.join('|').toStdString(), kCodeKindChoices);
  kind->setCurrentIndex(kind->findText(QStringLiteral("QR with GS1 Digital Link")));
  EXPECT_EQ(window->Values().Text(fields::CodeKind), "QR with GS1 Digital Link");

  window->Model().Set(fields::UnitPrice.below, "Item Name");
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("UnitBelow"))->currentText(), "Item Name");
  window->Model().Set(fields::Promotion.font.size, "9.5");
  EXPECT_EQ(window->GetText("PromotionFS"), "9.5");
  // The lines' fonts are offered as the main window's are.
  EXPECT_GT(qobject_cast<QComboBox*>(window->Control("PriorFN"))->count(), 0);
}

// Save Settings writes the lines file beside the settings file, and the settings file as before;
// the next window reads both at its first activation, and shows the lines there.
TEST_F(TicketLinesWindow, SaveKeepsTheLinesBesideTheSettingsFile) {
  window->Model().Set(fields::CodeKind, "GS1 DataMatrix");
  window->Model().Set(fields::PriorPrice.words, "Vorher:");
  window->Model().Set(fields::UnitPrice.on, 0);
  window->Save();
  EXPECT_EQ(ReadFile(dir / "VomoSett.txt"), FormatSettingsLine(window->Values()).bytes);
  EXPECT_EQ(ReadFile(dir / "VomoSett-lines.txt"), FormatLinesFile(window->Values()));

  MainWindow next;
  next.SetSettingsPath((dir / "VomoSett.txt").string());
  next.show();
  QApplication::processEvents();
  EXPECT_EQ(next.Values().Text(fields::CodeKind), "GS1 DataMatrix");
  EXPECT_EQ(next.GetText("CodeKind"), "GS1 DataMatrix");
  EXPECT_EQ(next.GetText("PriorWords"), "Vorher:");
  EXPECT_EQ(next.GetCheck("UnitOn"), 0);
}

// A settings file saved before there were ticket lines: the window opens with the lines the law
// asks for.
TEST_F(TicketLinesWindow, AnOlderSettingsFileOpensWithTheLawsLines) {
  TicketSettings saved = TicketSettings::Loaded();
  saved.Set(fields::Company, "Corner shop");
  ASSERT_EQ(SaveSettings(saved, (dir / "older.txt").string()).problem, std::nullopt);
  MainWindow older;
  older.SetSettingsPath((dir / "older.txt").string());
  older.show();
  QApplication::processEvents();
  EXPECT_EQ(older.GetText("Text16"), "Corner shop");
  EXPECT_EQ(older.GetCheck("PriorOn"), 1);
  EXPECT_EQ(older.GetCheck("UnitOn"), 1);
  EXPECT_EQ(older.GetText("PriorBelow"), "Its price");
  EXPECT_EQ(older.GetText("CodeKind"), "None");
}

// The window says whose price rules its lines follow: the country chosen in the program's
// configuration, Germany's where none is.
TEST_F(TicketLinesWindow, ItSaysWhosePriceRulesTheLinesFollow) {
  const auto said = [](MainWindow& shown) {
    return qobject_cast<QLabel*>(shown.Control("PriceRulesLine"))->text().toStdString();
  };
  dir.PointAt("XDG_CONFIG_HOME", "config");
  {
    MainWindow germany;
    EXPECT_EQ(
        said(germany).rfind("Price rules of DE: prior prices by PAngV \u00a7 11, unit prices by PAngV \u00a7 5", 0), 0u)
        << said(germany);
  }
  QSettings(ConfigurationFile(), QSettings::IniFormat).setValue(QStringLiteral("Prices/Country"), "gb");
  MainWindow britain;
  EXPECT_NE(said(britain).find("Price rules of GB:"), std::string::npos) << said(britain);
  EXPECT_NE(said(britain).find("unit prices by Price Marking Order 2004"), std::string::npos) << said(britain);
}

// The reduced coffee's ticket as Preview draws it, its text in the left 3400 twips and its 2D
// code right of them.
QImage Previewed(const TicketSettings& settings) {
  SheetRun run(settings, std::make_unique<testing::ListedItems>(std::vector<TicketItem>{testing::ReducedCoffee()}));
  run.HandOverCurrent();
  PreviewWindow preview;
  preview.Prepare(std::nullopt, QRectF(0, 0, 8000, 4000));
  preview.Draw([&](TicketSurface& surface) { DrawTicketSheet(surface, run); });
  return preview.Image();
}

// Preview draws through the same sheet: an item's lines below its price and its 2D code, which
// ZXingReader reads off the preview's image.
TEST(TicketLinesPreview, ThePreviewShowsAnItemsLinesAndCode) {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Across, "1");
  settings.Set(fields::Down, "1");
  settings.Set(fields::SPIT, 1);
  settings.Set(fields::BC, 0);
  settings.Set(fields::UnitPrice.on, 0);
  settings.Set(fields::CodeKind, "GS1 DataMatrix");
  settings.Set(fields::CodePlace, "At Left and Top");
  settings.Set(fields::CodeLeft, "3400");
  settings.Set(fields::CodeModule, "1");
  const QImage with = Previewed(settings);
  settings.Set(fields::PriorPrice.on, 0);
  const QImage without = Previewed(settings);
  const double dpi = PreviewWindow().ImageDotsPerInch();
  // The prior price's line is ink that the ticket without it lacks, and nothing else differs.
  EXPECT_GT(testing::DarkPixels(with, dpi, 0, 0, 3400, 4000), testing::DarkPixels(without, dpi, 0, 0, 3400, 4000));
  EXPECT_EQ(testing::DarkPixels(with, dpi, 3400, 0, 4600, 4000),
            testing::DarkPixels(without, dpi, 3400, 0, 4600, 4000));

  const fs::path scratch = fs::path(::testing::TempDir()) / ("lines-preview-" + std::to_string(::getpid()));
  const testing::CellReading read = testing::ReadCell(
      ZXINGREADER_EXECUTABLE, with, testing::CellDots(3700, 300, 1800, 1800, dpi * with.devicePixelRatio()), scratch);
  ASSERT_EQ(read.zxing.size(), 1u);
  EXPECT_EQ(read.zxing[0].identifier, "]d2");
  EXPECT_EQ(read.zxing[0].bytes,
            "0109520123456788"
            "3103000350"
            "3922249\x1d"
            "17270131"
            "10LOT42");
}

}  // namespace
}  // namespace tagwright
