// The main window under the offscreen platform: its controls and defaults, its rules, the
// barcode events, the message boxes, closing, activation and the settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "BoxWatcher.h"
#include "TestFolder.h"
#include "app/MainWindow.h"
#include "app/MainWindowLayout.h"
#include "app/WindowScaling.h"
#include "common/Cp1252.h"
#include "settings/SettingsFile.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

using testing::BoxWatcher;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>();
    window->SetSettingsPath(dir.Path("VomoSett.txt"));
  }
  void TearDown() override { window.reset(); }
  template <class W>
  W* C(const char* name) {
    return qobject_cast<W*>(window->Control(name));
  }
  // A box's text; the result boxes' as the encoders' bytes (Windows-1252), as the barcode font
  // takes them.
  std::string Text(const char* name) {
    const std::string shown = window->GetText(name);
    for (const char* box : {"required", "cdigit", "stopc", "startc", "alttext"})
      if (std::string_view(name) == box) return Utf8ToCp1252(shown).value_or("(not Windows-1252)");
    return shown;
  }

  testing::TestFolder dir{"form9"};
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, EveryControlOfTheTableIsThereByNameWithItsCaption) {
  for (const ControlSpec& entry : MainWindowControls()) {
    QWidget* w = window->Control(entry.name);
    ASSERT_NE(w, nullptr) << entry.name;
    EXPECT_EQ(w->objectName().toStdString(), entry.name);
    EXPECT_EQ(w->accessibleName().toStdString(), AccessibleName(entry));
  }
  // The captions of the saved settings' boxes are the settings file's table's, by which the
  // sheet's sentences name them; in the font table a box is known by its row and its column.
  const struct {
    const char* control;
    const char* shown;       // a label's text, a check box's caption
    const char* accessible;  // what a screen reader calls it
  } captions[] = {
      {"Label2", "Left Start Margin (twips)", "Left Start Margin (twips)"},
      {"Text6", nullptr, "Left Start Margin (twips)"},
      {"Label12", "Item  Name", "Item  Name"},
      {"Label18", "Font Color", "Font Color"},
      {"FontRow1", "Item Name", "Item Name"},
      {"Combo17", nullptr, "Item Name Font Color"},
      {"Check21", nullptr, "Barcode Italic?"},
      {"Check16", "Strike-thru Normal Price?", "Strike-thru Normal Price?"},
      {"Command8", "Cop&y", "Copy"},
  };
  for (const auto& c : captions) {
    QWidget* w = window->Control(c.control);
    ASSERT_NE(w, nullptr) << c.control;
    EXPECT_EQ(w->accessibleName().toStdString(), c.accessible) << c.control;
    if (c.shown == nullptr) continue;
    const QString shown = qobject_cast<QLabel*>(w) != nullptr ? qobject_cast<QLabel*>(w)->text()
                                                              : qobject_cast<QAbstractButton*>(w)->text();
    EXPECT_EQ(shown.toStdString(), c.shown) << c.control;
  }
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tagwright Ticket Writer & Barcode Printer"));
  // Places are twips converted at the screen's resolution, relative to their frame, then
  // stretched from the design screen to this one.
  const int dpi = window->logicalDpiX();
  const QRect screen = window->screen()->geometry();
  const ScaleFactors f = ScaleFactorsFor(screen.width() * TwipsPerPixel(dpi), screen.height() * TwipsPerPixel(dpi));
  const ControlRect scaled = ScaledRect({double((1320 * dpi + 720) / 1440), double((5160 * dpi + 720) / 1440),
                                         double((3495 * dpi + 720) / 1440), double((315 * dpi + 720) / 1440)},
                                        f);
  EXPECT_EQ(C<QLineEdit>("Text1")->geometry(), QRect(std::lround(scaled.left), std::lround(scaled.top),
                                                     std::lround(scaled.width), std::lround(scaled.height)));
  EXPECT_EQ(C<QLineEdit>("Text1")->font().pointSizeF(), ScaledFontSize(9.75, f));
}

TEST_F(MainWindowTest, NewWindowHoldsTheDefaults) {
  for (const SettingsField& f : SettingsFields()) {
    if (f.kind == FieldKind::Check) {
      EXPECT_EQ(window->GetCheck(f.control), f.defaultCheck) << f.field;
    } else if (f.field == "T1") {
      EXPECT_EQ(Text("ctype"), "Code 39");  // the loading selected the first symbology
    } else {
      EXPECT_EQ(window->GetText(f.control), f.defaultText) << f.field;
    }
  }
  EXPECT_EQ(Text("Combo27"), "No change");
  EXPECT_EQ(window->GetCheck("Check27"), 0);
  EXPECT_EQ(C<QListWidget>("List1")->currentRow(), -1);
  EXPECT_EQ(C<QComboBox>("ctype")->count(), 28);
  EXPECT_EQ(C<QComboBox>("Combo5")->count(), 21);
  // The loading emptied the boxes that its first run had filled, and the barcode text.
  EXPECT_EQ(Text("required"), "");
  EXPECT_EQ(Text("cdigit"), "");
  EXPECT_EQ(Text("Text1"), "");
  for (const char* name : {"Combo27", "Check26", "Check21", "Command5", "Command6"})
    EXPECT_FALSE(window->Control(name)->isEnabled()) << name;
  EXPECT_TRUE(window->Control("Combo6")->isEnabled());
  for (const char* name : {"startc", "stopc", "cdigit", "alttext", "Recalculate"})
    EXPECT_TRUE(window->Control(name)->isHidden()) << name;
  // The window's own printing controls: the first cell of the 3 x 6 grid, and a print server
  // that is not there, which the printer control names.
  EXPECT_EQ(C<QSpinBox>("FirstTicket")->value(), 1);
  EXPECT_EQ(C<QSpinBox>("FirstTicket")->maximum(), 18);
  const QLabel* printer = window->Control("PrinterButton")->findChild<QLabel*>(QStringLiteral("PrinterButtonText"));
  EXPECT_TRUE(printer->text().startsWith(QStringLiteral("Printer: the default printer\n")))
      << printer->text().toStdString();
}

// "Start at ticket" and the printer control sit in the free corner of "Print Options", and
// "Items…" beside the item boxes, each inside its frame and clear of its other controls, on
// every screen.
TEST_F(MainWindowTest, PrintingControlsFitBesideThePrintOptions) {
  const ScaleFactors screens[] = {kNoScaling, {0.8f, 0.8f, false}, {1.25f, 1.25f, false}, {2.0f, 2.1333f, false}};
  for (const ScaleFactors& f : screens) {
    SCOPED_TRACE(f.x);
    MainWindow scaled;
    ScaleFormToScreen(&scaled, f);
    const std::pair<const char*, const char*> added[] = {{"Frame2", "FirstTicketLabel"},
                                                         {"Frame2", "FirstTicket"},
                                                         {"Frame2", "PrinterButton"},
                                                         {"Frame3", "ItemsButton"}};
    for (const auto& [frameName, name] : added) {
      const QWidget* frame = scaled.Control(frameName);
      const QWidget* mine = scaled.Control(name);
      EXPECT_TRUE(frame->rect().contains(mine->geometry())) << name;
      for (const QObject* other : frame->children()) {
        const auto* w = qobject_cast<const QWidget*>(other);
        if (w == nullptr || w == mine) continue;
        EXPECT_FALSE(w->geometry().intersects(mine->geometry())) << name << " " << w->objectName().toStdString();
      }
    }
  }
}

TEST_F(MainWindowTest, RollRule) {
  window->SetText("Combo6", "4");
  window->SetText("List1", "Roll");
  EXPECT_EQ(Text("Combo6"), "1");
  EXPECT_FALSE(window->Control("Combo6")->isEnabled());
  C<QListWidget>("List1")->setCurrentRow(0);  // the operator picks "Portrait"
  EXPECT_EQ(Text("List1"), "Portrait");
  EXPECT_TRUE(window->Control("Combo6")->isEnabled());
  EXPECT_EQ(Text("Combo6"), "1");
  window->SetText("List1", "Sideways");  // no such entry: the selection stays
  EXPECT_EQ(Text("List1"), "Portrait");
}

TEST_F(MainWindowTest, SpecialPriceRule) {
  QTest::mouseClick(C<QCheckBox>("Check9"), Qt::LeftButton);
  EXPECT_EQ(window->GetCheck("Check9"), 1);
  EXPECT_EQ(window->GetCheck("Check16"), 1);
  QTest::mouseClick(C<QCheckBox>("Check16"), Qt::LeftButton);  // cleared by hand
  QTest::mouseClick(C<QCheckBox>("Check16"), Qt::LeftButton);  // and ticked again by hand
  QTest::mouseClick(C<QCheckBox>("Check9"), Qt::LeftButton);
  EXPECT_EQ(window->GetCheck("Check16"), 0);  // both special prices clear: cleared
  // A greyed special price is not "on".
  window->SetCheck("Check8", 2);
  EXPECT_EQ(window->GetCheck("Check16"), 0);
}

TEST_F(MainWindowTest, ClicksToggleBetweenClearAndTickedEvenFromGrey) {
  window->SetCheck("Check25", 2);
  EXPECT_EQ(C<QCheckBox>("Check25")->checkState(), Qt::PartiallyChecked);
  QTest::mouseClick(C<QCheckBox>("Check25"), Qt::LeftButton);
  EXPECT_EQ(window->GetCheck("Check25"), 1);
  QTest::mouseClick(C<QCheckBox>("Check25"), Qt::LeftButton);
  EXPECT_EQ(window->GetCheck("Check25"), 0);
}

TEST_F(MainWindowTest, BarcodeFontRule) {
  window->SetText("Text1", "CODE39");
  window->SetCheck("Check27", 1);
  EXPECT_TRUE(window->ModifiedTextShowsBars());  // "b28n" is not installed here
  window->SetCheck("Check27", 0);
  EXPECT_FALSE(window->ModifiedTextShowsBars());
  EXPECT_EQ(C<QLineEdit>("required")->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(C<QLineEdit>("required")->font().pointSizeF(), 10);
  window->SetText("Combo1", "DejaVu Sans");
  window->SetCheck("Check27", 1);
  EXPECT_FALSE(window->ModifiedTextShowsBars());
  EXPECT_EQ(C<QLineEdit>("required")->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(C<QLineEdit>("required")->font().pointSizeF(), 16);
  EXPECT_EQ(Text("required"), "(CODE39W)");  // the rule changes the look, never the text
}

TEST_F(MainWindowTest, TypingEncodesAndCopyPutsTheTextOnTheClipboard) {
  C<QLineEdit>("Text1")->setFocus();
  QTest::keyClicks(C<QLineEdit>("Text1"), "A B");
  EXPECT_EQ(Text("required"),
            "(A\x9F"
            "BG)");
  EXPECT_EQ(Text("cdigit"), "G CHR$(71)");
  QTest::mouseClick(C<QPushButton>("Command8"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("(A\u0178BG)"));

  QTest::mouseClick(C<QCheckBox>("CheckDigit"), Qt::LeftButton);  // option off
  EXPECT_EQ(Text("required"),
            "(A\x9F"
            "B)");
  // A symbology name typed in lower case is no symbology: nothing runs.
  C<QComboBox>("ctype")->lineEdit()->selectAll();
  QTest::keyClicks(C<QComboBox>("ctype")->lineEdit(), "code 39");
  window->SetText("Text1", "XYZ");
  EXPECT_EQ(Text("required"),
            "(A\x9F"
            "B)");
  // Choosing an entry from the list runs it again.
  C<QComboBox>("ctype")->setCurrentIndex(2);
  emit C<QComboBox>("ctype")->activated(2);
  EXPECT_EQ(Text("ctype"), "Code 93");
  EXPECT_EQ(Text("required"), "\xA7XYZ\xAC");
}

TEST_F(MainWindowTest, TypingErrorBoxAndHelpBoxes) {
  BoxWatcher boxes;
  window->SetText("Text1", std::string(782, '%'));  // the Code 39 check overflows
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Barcode Typing Error"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid barcode. Please retry or change Type."));
  EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);

  for (const char* icon : {"Image4", "Image3", "Image1"}) QTest::mouseClick(C<QToolButton>(icon), Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Ticket Writer Information"));
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Tagwright prints Barcodes and/or other product labels")));
  EXPECT_EQ(boxes.shown[2].title, QStringLiteral("Select QB Color"));
  EXPECT_TRUE(boxes.shown[2].text.endsWith(QStringLiteral("14=LightYellow, 15=BrightWhite.")));
  EXPECT_EQ(boxes.shown[3].title, QStringLiteral("Barcodes"));
  // What is true on this desktop: the program draws the bars, or a barcode font does.
  EXPECT_FALSE(boxes.shown[3].text.contains(QStringLiteral("Windows")));
  EXPECT_TRUE(boxes.shown[3].text.contains(QStringLiteral("bars that Tagwright draws itself")));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(boxes.shown[i].icon, QMessageBox::Information);
}

TEST_F(MainWindowTest, TitleBarCloseIsRefusedAndCloseButtonCloses) {
  window->show();
  EXPECT_FALSE(window->close());  // as the window system's close box asks
  EXPECT_TRUE(window->isVisible());
  QTest::mouseClick(C<QPushButton>("Command2"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

// A file as the original program writes it: every text quoted, check values bare, CR LF.
std::string FileWith(const std::map<int, std::string>& changes) {
  std::vector<std::string> values;
  for (const SettingsField& f : SettingsFields()) {
    if (f.kind == FieldKind::Check) {
      values.push_back(std::to_string(f.defaultCheck));
    } else {
      values.push_back("\"" + std::string(f.field == "T1" ? "Code 39" : f.defaultText) + "\"");
    }
  }
  for (const auto& [number, value] : changes) values[static_cast<std::size_t>(number - 1)] = value;
  std::string line;
  for (const std::string& v : values) line += (line.empty() ? "" : ",") + v;
  return line + "\r\n";
}

TEST_F(MainWindowTest, FirstActivationRestoresTheFileAndItsRulesAct) {
  // Roll after the pages, a saved strike-through after the special prices, the symbology,
  // option and barcode text last; a greyed check box.
  WriteFile(dir / "VomoSett.txt", FileWith({{7, "\"5\""},
                                            {8, "\"Roll\""},
                                            {16, "1"},
                                            {19, "0"},
                                            {9, "2"},
                                            {20, "\"Corner Shop, Ltd\""},
                                            {68, "\"EAN-13\""},
                                            {69, "1"},
                                            {70, "\"590123412345\""}}));
  window->Activate();
  EXPECT_EQ(Text("List1"), "Roll");
  EXPECT_EQ(Text("Combo6"), "1");
  EXPECT_FALSE(window->Control("Combo6")->isEnabled());
  EXPECT_EQ(window->GetCheck("Check9"), 1);
  EXPECT_EQ(window->GetCheck("Check16"), 0);  // the saved value wins over the rule
  EXPECT_EQ(C<QCheckBox>("Check25")->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(Text("Text16"), "Corner Shop, Ltd");
  EXPECT_EQ(Text("required"), "&[JabCDe/123457]\x9F>");
  // The font lists hold every installed family once, and the boxes keep their texts.
  const int fonts = C<QComboBox>("Combo9")->count();
  EXPECT_GT(fonts, 0);
  EXPECT_EQ(Text("Combo9"), "Arial");
}

TEST_F(MainWindowTest, LaterActivationsKeepUnsavedEditsAndClearBarcodeFont) {
  WriteFile(dir / "VomoSett.txt", FileWith({{20, "\"Saved Co\""}}));
  window->Activate();
  const int fonts = C<QComboBox>("Combo24")->count();
  window->SetText("Text16", "Typed since");
  window->SetCheck("Check27", 1);
  window->Activate();  // as when the preview window closes
  EXPECT_EQ(Text("Text16"), "Typed since");
  EXPECT_EQ(window->GetCheck("Check27"), 0);
  EXPECT_FALSE(window->ModifiedTextShowsBars());
  EXPECT_EQ(C<QComboBox>("Combo24")->count(), fonts);
}

TEST_F(MainWindowTest, ShortAndEmptyFiles) {
  WriteFile(dir / "VomoSett.txt", "\r\n");
  window->Activate();
  EXPECT_EQ(Text("Text6"), "");
  EXPECT_EQ(window->GetCheck("Check25"), 0);
  EXPECT_EQ(Text("ctype"), "");

  auto other = std::make_unique<MainWindow>();
  std::string line = FileWith({{70, "\"ABC\""}});
  line = line.substr(0, line.rfind(',')) + "\r\n";  // 69 values
  WriteFile(dir / "VomoSett.txt", line);
  other->SetSettingsPath((dir / "VomoSett.txt").string());
  other->Activate();
  EXPECT_EQ(other->GetText("Text1"), "");
  EXPECT_EQ(other->GetText("ctype"), "Code 39");
}

// Damaged settings files of every kind: the first activation ends, and the window stays
// usable: typing still makes a barcode, and Save writes a whole new file.
TEST_F(MainWindowTest, DamagedSettingsFilesLeaveAUsableWindow) {
  std::mt19937 random(11);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  std::string withNuls = FileWith({{20, std::string("\"Co\0op\"", 7)}});
  withNuls.insert(5, std::string(100, '\0'));
  const std::string whole = FileWith({{20, "\"Corner Shop\""}});
  std::string tenThousand;
  for (int i = 0; i < 10000; ++i) tenThousand += "\"v\",";
  std::string fiftyMegabytes = "\"500\",";
  fiftyMegabytes.resize(50u << 20, '7');

  using Make = std::function<void(const fs::path&)>;
  const auto bytes = [](std::string b) { return Make([b](const fs::path& p) { WriteFile(p, b); }); };
  const struct {
    const char* what;
    Make make;
  } cases[] = {
      {"binary garbage", bytes(garbage)},
      {"NUL bytes", bytes(withNuls)},
      {"no line end", bytes(whole.substr(0, whole.size() - 2))},
      {"10,000 values", bytes(tenThousand)},
      {"one line of 50 MB", bytes(fiftyMegabytes)},
      {"the end inside a quoted text", bytes(whole.substr(0, whole.find("Corner") + 3))},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a dangling symbolic link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path here = dir / std::to_string(++n);
    fs::create_directories(here);
    c.make(here / "VomoSett.txt");
    MainWindow restored;
    restored.SetSettingsPath((here / "VomoSett.txt").string());
    restored.show();
    QApplication::processEvents();  // the first activation reads the file

    restored.SetText("ctype", "Code 128 - type B");
    auto* typed = qobject_cast<QLineEdit*>(restored.Control("Text1"));
    ASSERT_NE(typed, nullptr);
    typed->clear();
    QTest::keyClicks(typed, "Tea42");
    EXPECT_NE(restored.GetText("required").find("Tea42"), std::string::npos) << restored.GetText("required");

    BoxWatcher boxes;
    restored.SetSettingsPath((here / "saved.txt").string());
    QTest::mouseClick(qobject_cast<QPushButton*>(restored.Control("Command3")), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ReadFile(here / "saved.txt"), FormatSettingsLine(restored.Values()).bytes);
  }
}

// The boxes hold every text the settings file gives them: a barcode text of 39,993 characters
// and a font name of as many (both beyond a line edit's usual 32,767), and a company of the
// longest value the file keeps. Each comes back whole, the barcode is made from all of it,
// and Save writes the very same file again.
TEST_F(MainWindowTest, LongTextsComeBackWholeAndSaveWritesThemWhole) {
  std::string barcode(39993, '0');
  for (std::size_t i = 0; i < barcode.size(); ++i) barcode[i] = static_cast<char>('0' + i % 10);
  const std::string fontName(39993, 'F');
  const std::string company(kMostSettingsValueBytes, 'C');
  const int fontField = FindSettingsField("FN0")->number;
  const std::string file = FileWith({{20, "\"" + company + "\""},
                                     {fontField, "\"" + fontName + "\""},
                                     {68, "\"Code 128 - type B\""},
                                     {70, "\"" + barcode + "\""}});
  WriteFile(dir / "VomoSett.txt", file);
  BoxWatcher boxes;
  window->Activate();

  // Compared as booleans: a failure would print a million characters otherwise.
  EXPECT_TRUE(Text("Text1") == barcode) << Text("Text1").size() << " characters";
  EXPECT_TRUE(window->GetText(FindSettingsField("FN0")->control) == fontName);
  EXPECT_TRUE(Text("Text16") == company) << Text("Text16").size() << " characters";
  BarcodePipeline whole;
  whole.SetSymbology("Code 128 - type B");
  whole.SetCheckDigit(1);
  whole.SetBarcodeText(barcode);
  whole.RefreshBarcode();
  EXPECT_TRUE(Text("required") == whole.ModifiedText()) << Text("required").size() << " characters";

  fs::remove(dir / "VomoSett.txt");
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  EXPECT_TRUE(ReadFile(dir / "VomoSett.txt") == file);
  for (const auto& box : boxes.shown) ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
}

TEST_F(MainWindowTest, SaveWritesTheUntouchedWindowAndTwiceTheSameBytes) {
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  const std::string first = ReadFile(dir / "VomoSett.txt");
  EXPECT_EQ(first, FileWith({}));
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  EXPECT_EQ(ReadFile(dir / "VomoSett.txt"), first);

  // What was saved comes back in a new window.
  window->SetText("Text2", "Tea, 12\" tin");
  window->SetText("Text1", "CODE39");
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  MainWindow next;
  next.SetSettingsPath((dir / "VomoSett.txt").string());
  next.Activate();
  EXPECT_EQ(next.GetText("Text2"), "Tea, 12\u201d tin");  // the quote kept as a typographic one
  EXPECT_EQ(next.GetText("Text4"), "");                   // and nothing after it shifted
  EXPECT_EQ(next.GetText("required"), "(CODE39W)");
}

TEST_F(MainWindowTest, FailedSaveTellsTheOperatorAndKeepsEverything) {
  BoxWatcher boxes;
  window->SetSettingsPath((dir / "missing" / "VomoSett.txt").string());
  window->SetText("Text16", "Kept");
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("VomoSett.txt"))) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(Text("Text16"), "Kept");
}

// Save says where it wrote, in the introduction's place; a failed Save says no such thing, and
// the introduction comes back.
TEST_F(MainWindowTest, SaveSaysWhereItWroteAndAFailedSaveDoesNot) {
  const QWidget* intro = window->Control("Label1");
  const auto* line = C<QLabel>("DoneLine");
  EXPECT_EQ(window->DoneLine(), QString());
  EXPECT_TRUE(line->isHidden());
  EXPECT_FALSE(intro->isHidden());

  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  const QString saved =
      QStringLiteral("Settings saved to ") + QString::fromStdString(fs::canonical(dir / "VomoSett.txt").string());
  EXPECT_EQ(window->DoneLine(), saved);
  EXPECT_EQ(line->text(), saved);
  EXPECT_FALSE(line->isHidden());
  EXPECT_TRUE(intro->isHidden());
  EXPECT_EQ(line->geometry(), intro->geometry());

  BoxWatcher boxes;
  window->SetSettingsPath((dir / "missing" / "VomoSett.txt").string());
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(window->DoneLine(), QString());
  EXPECT_TRUE(line->isHidden());
  EXPECT_FALSE(intro->isHidden());
}

// A path too long for the line is cut in its middle: its start and its file name show, and the
// tool tip holds all of it.
TEST_F(MainWindowTest, ALongSettingsPathIsShortenedInItsMiddle) {
  fs::path deep = dir.Root();
  for (int i = 0; i < 12; ++i) deep /= "a-rather-long-folder-name-" + std::to_string(i);
  fs::create_directories(deep);
  window->SetSettingsPath((deep / "VomoSett.txt").string());
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  const auto* line = C<QLabel>("DoneLine");
  const QString whole =
      QStringLiteral("Settings saved to ") + QString::fromStdString(fs::canonical(deep / "VomoSett.txt").string());
  EXPECT_EQ(line->toolTip(), whole);
  EXPECT_EQ(window->DoneLine(), whole);
  EXPECT_TRUE(line->text().startsWith(QStringLiteral("Settings saved to /"))) << line->text().toStdString();
  EXPECT_TRUE(line->text().endsWith(QStringLiteral("/VomoSett.txt"))) << line->text().toStdString();
  EXPECT_TRUE(line->text().contains(QChar(0x2026))) << line->text().toStdString();
  EXPECT_LE(QFontMetrics(line->font(), line).horizontalAdvance(line->text()), line->contentsRect().width());
}

// With "Include check-digits" clear, a typed check digit that will not scan is named under the
// barcode text; the barcode is the one the encoder always made of such a text.
TEST_F(MainWindowTest, ACheckDigitThatWillNotScanIsNamedUnderTheBarcodeText) {
  const struct {
    const char* symbology;
    const char* text;
    const char* line;      // "": none
    const char* required;  // the modified barcode text, as it always was
  } cases[] = {
      {"EAN-13", "5901234123450", "This barcode will not scan: its check digit should be 7.", "&[JabCDe/123450]\x9F>"},
      {"EAN+2", "590123412345012", "This barcode will not scan: its check digit should be 7.",
       "&[JabCDe/123450]\x9F\x9F\x9F+N-O\x9F."},
      {"EAN-8", "96385070", "This barcode will not scan: its check digit should be 4.", "<[JGDI/5070]\x9F>"},
      {"EAN8+5", "9638507052495", "This barcode will not scan: its check digit should be 4.",
       "<[JGDI/5070]\x9F\x9F\x9F+r-O-q-V-R\x9F."},
      {"UPC-A", "036000291453", "This barcode will not scan: its check digit should be 2.",
       "\xA1[\xC1"
       "DGAAA/29145\xB3]\xA4"},
      {"UPCA+2", "03600029145312", "This barcode will not scan: its check digit should be 2.",
       "\xA1[\xC1"
       "DGAAA/29145\xB3]\xA4+N-O"},
      {"UPC-E", "4252610", "This barcode will not scan: its check digit should be 4.", "\xA1{ecfCGB}\xA1"},
      {"UPCE+5", "425261052495", "This barcode will not scan: its check digit should be 4.",
       "\xA1{ecfCGB}\xA1+r-O-q-V-R"},
      // Right check digits: nothing under the box.
      {"EAN-13", "5901234123457", "", "&[JabCDe/123457]\x9F>"},
      {"EAN-8", "96385074", "", "<[JGDI/5074]\x9F>"},
      {"UPC-A", "036000291452", "",
       "\xA1[\xC1"
       "DGAAA/29145\xB2]\xA3"},
      {"UPC-E", "4252614", "", "\xA1{eCfcGB}\xA5"},
  };
  const auto* line = C<QLabel>("CheckDigitLine");
  EXPECT_EQ(line->accessibleName(), QStringLiteral("Check digit"));
  window->SetCheck("CheckDigit", 0);
  BoxWatcher boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.symbology) + " \"" + c.text + "\"");
    window->SetText("ctype", c.symbology);
    window->SetText("Text1", c.text);
    EXPECT_EQ(line->text().toStdString(), c.line);
    EXPECT_EQ(Text("required"), c.required);
  }
  EXPECT_TRUE(boxes.shown.empty());

  // The line goes as soon as the text is right, and when the type changes.
  window->SetText("ctype", "EAN-13");
  window->SetText("Text1", "5901234123450");
  ASSERT_FALSE(line->text().isEmpty());
  window->SetText("Text1", "5901234123457");
  EXPECT_EQ(line->text(), QString());
  window->SetText("Text1", "5901234123450");
  ASSERT_FALSE(line->text().isEmpty());
  window->SetText("ctype", "Code 39");
  EXPECT_EQ(line->text(), QString());
  // So does it when the check digit is added again.
  window->SetText("ctype", "EAN-8");
  window->SetText("Text1", "96385070");
  ASSERT_FALSE(line->text().isEmpty());
  window->SetCheck("CheckDigit", 1);
  EXPECT_EQ(line->text(), QString());
}

// With "Include check-digits" ticked, a scanner's whole code is refused as before, and the
// typing-error box says how to type it; UPC-E, typed as its six digits, gets no such box.
TEST_F(MainWindowTest, AWholeCodeTypedWhileTheCheckDigitIsAddedGetsTheTypingErrorBox) {
  const struct {
    const char* symbology;
    const char* text;
    const char* informative;  // "": no box
  } cases[] = {
      {"EAN-13", "5901234123457",
       "With \"Include check-digits\" ticked, type the 12 digits without the check digit: the check digit is "
       "added to them."},
      {"EAN-8", "96385074",
       "With \"Include check-digits\" ticked, type the 7 digits without the check digit: the check digit is added "
       "to them."},
      {"UPC-A", "036000291452",
       "With \"Include check-digits\" ticked, type the 11 digits without the check digit: the check digit is "
       "added to them."},
      {"EAN+5", "590123412345752495",
       "With \"Include check-digits\" ticked, type the 12 digits without the check digit, then the 5 add-on "
       "digits: the check digit is added to them."},
      {"UPC-E", "4252614", ""},
      {"EAN-13", "59012341234", ""},
  };
  window->SetCheck("CheckDigit", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.symbology) + " \"" + c.text + "\"");
    window->SetText("Text1", "");
    window->SetText("ctype", c.symbology);
    BoxWatcher boxes;
    window->SetText("Text1", c.text);
    EXPECT_EQ(Text("required"),
              "Incorrect\x9Fnumber\x9Fof\x9F"
              "digits");
    EXPECT_EQ(C<QLabel>("CheckDigitLine")->text(), QString());
    if (*c.informative == '\0') {
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Barcode Typing Error"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid barcode. Please retry or change Type."));
    EXPECT_EQ(boxes.shown[0].informativeText.toStdString(), c.informative);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
  }
}

// The boxes of twips say in their tool tips what their values come to in millimetres.
TEST_F(MainWindowTest, TheTwipsBoxesSayTheirMillimetres) {
  EXPECT_EQ(C<QLineEdit>("Text6")->toolTip(),
            QStringLiteral("500 twips = 8.8 mm (1440 twips = 1 inch, 567 twips = 1 cm)"));
  window->SetText("Text3", "567");
  EXPECT_EQ(C<QLineEdit>("Text3")->toolTip(),
            QStringLiteral("567 twips = 10.0 mm (1440 twips = 1 inch, 567 twips = 1 cm)"));
  window->SetText("Text7", "x");
  EXPECT_EQ(C<QLineEdit>("Text7")->toolTip(), QStringLiteral("Twips: 1440 make an inch, 567 a centimetre"));
}

TEST_F(MainWindowTest, CharactersTheFileCannotHoldAreReported) {
  BoxWatcher boxes;
  C<QLineEdit>("Text2")->setText(QStringLiteral("Tea \u4E2D"));
  QTest::mouseClick(C<QPushButton>("Command3"), Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The box by the caption beside it on the window (its two blanks too), not by its field's name.
  EXPECT_TRUE(boxes.shown[0].text.endsWith(QStringLiteral("saved as \"?\":\n\"Item  Name\": \u4E2D")))
      << boxes.shown[0].text.toStdString();
  EXPECT_NE(ReadFile(dir / "VomoSett.txt").find("\"Tea ?\""), std::string::npos);
}

}  // namespace
}  // namespace tagwright
