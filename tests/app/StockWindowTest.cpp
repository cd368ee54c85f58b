// The label stock window, offscreen, over the catalogue of the sources and a template folder of
// the test's own, putting its grids into settings of the test's own, with printers whose paper
// the tests give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "TestFolder.h"
#include "app/SettingsModel.h"
#include "app/StockWindow.h"
#include "settings/TicketSettings.h"
#include "stock/Templates.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

PrinterPage Printer(const char* queue, double width, double height, double margin) {
  PrinterPage page;
  page.queue = queue;
  page.paperMillimetres = QSizeF(width, height);
  page.marginsMillimetres = QMarginsF(margin, margin, margin, margin);
  return page;
}

PrinterPage A4Printer(double margin = 5) { return Printer("OfficeA4", 210, 297, margin); }
PrinterPage LetterPrinter(double margin = 5) { return Printer("OfficeLetter", 215.9, 279.4, margin); }

class StockWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's templates: a folder of this test's own, empty at the start, so that tests
    // running side by side keep to their own.
    const fs::path ownConfig = config.PointAt("XDG_CONFIG_HOME", "config");
    const std::vector<std::string> folders = UserTemplateFolders();
    ASSERT_FALSE(folders.empty());
    userFolder = folders.front();
    ASSERT_EQ(userFolder.rfind(ownConfig.string(), 0), 0u) << userFolder;
    NewSettings();
  }

  StockWindow& Open(std::optional<PrinterPage> page, const std::string& catalogueFile = FindCatalogueFile()) {
    printer = std::move(page);
    window = std::make_unique<StockWindow>(
        *settings, [this] { return printer; }, nullptr, catalogueFile);
    QObject::connect(window.get(), &StockWindow::StockChosen, [this](const QString& brand, const QString& part) {
      chosen.push_back((brand + QLatin1Char(' ') + part).toStdString());
    });
    return *window;
  }

  // Searches for the part and chooses that product of the brand among the results.
  void ChooseProduct(const std::string& brand, const std::string& part) {
    window->SetSearch(QString::fromStdString(part));
    const std::vector<StockHit>& hits = window->Results();
    for (std::size_t row = 0; row < hits.size(); ++row) {
      if (hits[row].product->brand == brand && hits[row].product->part == part) {
        window->Choose(static_cast<int>(row));
        ASSERT_NE(window->Chosen(), nullptr);
        ASSERT_EQ(window->Chosen()->part, part);
        return;
      }
    }
    FAIL() << brand << " " << part << " not found";
  }

  std::string Field(TextField field) const { return settings->Values().Text(field); }
  void Put(TextField field, std::string_view text) { settings->Set(field, text); }

  // A loaded window's settings again, without a stock window on them; each change the stock
  // window makes of them is noted in `changes`.
  void NewSettings() {
    window.reset();
    settings = std::make_unique<SettingsModel>();
    changes.clear();
    QObject::connect(settings.get(), &SettingsModel::Changed,
                     [this](const FieldSet& changed) { changes.push_back(changed); });
  }

  testing::TestFolder config{"stock-window"};  // first made, last gone
  std::unique_ptr<SettingsModel> settings;
  std::vector<FieldSet> changes;
  std::optional<PrinterPage> printer;
  std::unique_ptr<StockWindow> window;
  std::vector<std::string> chosen;
  std::string userFolder;
};

TEST_F(StockWindowTest, SearchAsYouTypeFindsAProductNumberAndItsSameStock) {
  StockWindow& w = Open(A4Printer());
  auto* box = w.findChild<QLineEdit*>(QStringLiteral("StockSearch"));
  ASSERT_NE(box, nullptr);
  box->setText(QStringLiteral("7160"));  // as typed: the window searches on each change
  std::vector<std::string> first;
  for (std::size_t i = 0; i < std::min<std::size_t>(w.Results().size(), 6); ++i)
    first.push_back(w.Results()[i].product->brand + " " + w.Results()[i].product->part);
  EXPECT_NE(std::find(first.begin(), first.end(), "Avery L7160"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "Avery J8160"), first.end());
  // The best hit is chosen at once, so Enter uses it.
  ASSERT_NE(w.Chosen(), nullptr);
  EXPECT_EQ(w.Chosen(), w.Results().front().product);

  // The other ways of naming it: the part with a blank, its label size, its brand and words.
  for (const char* text : {"L 7160", "63.99 x 38.1", "38.1 x 63.99mm", "avery mailing"}) {
    SCOPED_TRACE(text);
    w.SetSearch(QString::fromLatin1(text));
    const auto& hits = w.Results();
    EXPECT_NE(std::find_if(hits.begin(), hits.end(), [](const StockHit& hit) { return hit.product->part == "L7160"; }),
              hits.end());
  }
  w.SetSearch(QStringLiteral("no such stock anywhere"));
  EXPECT_TRUE(w.Results().empty());
  EXPECT_EQ(w.Chosen(), nullptr);
}

TEST_F(StockWindowTest, TheTableShowsEachProductsFigures) {
  StockWindow& w = Open(A4Printer());
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("Avery", "L7160"));
  auto* table = w.findChild<QTableView*>(QStringLiteral("StockResults"));
  ASSERT_NE(table, nullptr);
  const int row = table->currentIndex().row();
  ASSERT_GE(row, 0);
  const QStringList want = {"Avery", "L7160", "Mailing labels", "21", "63.99 x 38.1 mm", "A4"};
  for (int column = 0; column < want.size(); ++column)
    EXPECT_EQ(table->model()->index(row, column).data().toString(), want[column]) << column;
  EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Labels"));
}

// L7160 in the catalogue: 3 by 7 labels, the first at 424 by 878 twips from the paper's corner,
// 3744 twips apart across and 2160 down. 5 mm is 283.46 twips.
TEST_F(StockWindowTest, UseThisStockWritesTheGridMeasuredFromThePrintableArea) {
  struct Case {
    const char* name;
    std::optional<PrinterPage> printer;
    const char* lsm;
    const char* tsm;
    const char* margins;  // what the margins line says
  };
  const Case cases[] = {
      {"5 mm margins", A4Printer(5), "141", "595", "printable area of OfficeA4 (left 5 mm, top 5 mm)"},
      {"no margins", A4Printer(0), "424", "878", "printable area of OfficeA4 (left 0 mm, top 0 mm)"},
      {"printer not known", std::nullopt, "424", "878", "margins of 0 mm are taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSettings();
    chosen.clear();
    StockWindow& w = Open(c.printer);
    ASSERT_NO_FATAL_FAILURE(ChooseProduct("Avery", "L7160"));
    EXPECT_TRUE(w.MarginsText().contains(QString::fromLatin1(c.margins))) << w.MarginsText().toStdString();
    w.UseChosen();
    EXPECT_EQ(Field(fields::LSM), c.lsm);
    EXPECT_EQ(Field(fields::TSM), c.tsm);
    EXPECT_EQ(Field(fields::GBC), "3744");
    EXPECT_EQ(Field(fields::GBR), "2160");
    EXPECT_EQ(Field(fields::Across), "3");
    EXPECT_EQ(Field(fields::Down), "7");
    EXPECT_EQ(Field(fields::LorP), "");  // a sheet leaves the orientation as it was
    EXPECT_EQ(chosen, std::vector<std::string>{"Avery L7160"});
    // One word to the main window of the whole grid: the fields that differ from a loaded
    // window's (its Across is 3 already).
    ASSERT_EQ(changes.size(), 1u);
    for (const TextField f : {fields::LSM, fields::TSM, fields::GBC, fields::GBR, fields::Down})
      EXPECT_TRUE(changes[0].test(f.index)) << f.Table().field;
    EXPECT_EQ(changes[0].count(), 5u);
  }
}

TEST_F(StockWindowTest, EnterAndDoubleClickUseTheStockAsTheButtonDoes) {
  StockWindow& w = Open(A4Printer(0));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* box = w.findChild<QLineEdit*>(QStringLiteral("StockSearch"));
  auto* table = w.findChild<QTableView*>(QStringLiteral("StockResults"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(table, nullptr);

  QTest::keyClicks(box, QStringLiteral("L7160"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<std::string>{"Avery L7160"});
  EXPECT_EQ(Field(fields::Down), "7");

  w.SetSearch(QStringLiteral("DK-1202"));
  ASSERT_FALSE(w.Results().empty());
  const QRect cell = table->visualRect(table->model()->index(0, 1));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(chosen, (std::vector<std::string>{"Avery L7160", "Brother DK-1202"}));
  EXPECT_EQ(Field(fields::LorP), "Roll");

  auto* use = w.findChild<QPushButton*>(QStringLiteral("UseStock"));
  ASSERT_NE(use, nullptr);
  use->click();
  EXPECT_EQ(chosen.size(), 3u);
  w.SetSearch(QStringLiteral("no such stock anywhere"));
  EXPECT_FALSE(use->isEnabled());
}

TEST_F(StockWindowTest, ThePictureDrawsTheLabelsOfTheFirstLayoutAndMarksTheFirst) {
  struct Case {
    const char* brand;
    const char* part;
    int others;  // labels besides the first
  };
  const Case cases[] = {{"Avery", "L7160", 20}, {"JAC", "987349-1", 1}, {"Brother", "DK-1202", 0}};
  StockWindow& w = Open(A4Printer());
  auto* picture = w.findChild<QWidget*>(QStringLiteral("StockPicture"));
  ASSERT_NE(picture, nullptr);
  const QRgb marked = picture->palette().color(QPalette::Highlight).lighter(150).rgb();
  const QRgb label = qRgb(236, 240, 246);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    ASSERT_NO_FATAL_FAILURE(ChooseProduct(c.brand, c.part));
    const QImage image = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int markedPixels = 0, labelPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        markedPixels += image.pixel(x, y) == marked;
        labelPixels += image.pixel(x, y) == label;
      }
    }
    // The labels are alike: the others' area is a whole multiple of the first's, give or take
    // their outlines.
    ASSERT_GT(markedPixels, 50);
    EXPECT_NEAR(static_cast<double>(labelPixels) / markedPixels, c.others, 0.1 * c.others + 0.01);
  }
}

TEST_F(StockWindowTest, UseAsksForThePrinterAgain) {
  StockWindow& w = Open(A4Printer(0));
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("Avery", "L7160"));
  printer = A4Printer(5);  // the operator chose another printer meanwhile
  w.UseChosen();
  EXPECT_EQ(Field(fields::LSM), "141");
  EXPECT_TRUE(w.MarginsText().contains(QStringLiteral("left 5 mm")));
}

TEST_F(StockWindowTest, ARollIsOneAcrossAndOneDownInRollOrientation) {
  StockWindow& w = Open(A4Printer(0));
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("Brother", "DK-1202"));
  EXPECT_TRUE(w.StockText().contains(QStringLiteral("Roll."))) << w.StockText().toStdString();
  w.UseChosen();
  EXPECT_EQ(Field(fields::LorP), "Roll");
  EXPECT_EQ(Field(fields::Across), "1");
  EXPECT_EQ(Field(fields::Down), "1");
  // A sheet afterwards: no longer a roll.
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("Avery", "L7160"));
  EXPECT_FALSE(w.StockText().contains(QStringLiteral("Roll")));
  w.UseChosen();
  EXPECT_EQ(Field(fields::LorP), "Portrait");
  EXPECT_EQ(Field(fields::Down), "7");
}

TEST_F(StockWindowTest, OnlyTheFirstOfSeveralLayoutsIsUsedAndTheWindowSaysSo) {
  StockWindow& w = Open(A4Printer(0));
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("JAC", "987349-1"));  // a 1 by 2 layout and a 1 by 1 layout
  EXPECT_TRUE(w.StockText().contains(QStringLiteral("The first of 2 layouts is used"))) << w.StockText().toStdString();
  w.UseChosen();
  EXPECT_EQ(Field(fields::Across), "1");
  EXPECT_EQ(Field(fields::Down), "2");
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("Avery", "L7160"));
  EXPECT_FALSE(w.StockText().contains(QStringLiteral("layouts")));
}

TEST_F(StockWindowTest, WarnsWhereTheStocksPaperIsNotThePrinters) {
  struct Case {
    const char* name;
    PrinterPage printer;
    const char* brand;
    const char* part;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"Letter stock, A4 printer", A4Printer(3), "Avery", "5160",
       "This stock is on US Letter (215.9 x 279.4 mm), but OfficeA4 prints on A4 (210 x 297 mm)."},
      {"A4 stock, A4 printer", A4Printer(), "Avery", "L7160", ""},
      {"A4 stock, A4 printer turned", Printer("Wide", 297, 210, 5), "Avery", "L7160", ""},
      {"A4 stock, within 1 mm", Printer("Near", 210.6, 296.5, 5), "Avery", "L7160", ""},
      {"A4 stock, Letter printer", LetterPrinter(), "Avery", "L7160",
       "This stock is on A4 (210 x 297 mm), but OfficeLetter prints on US Letter (215.9 x 279.4 mm)."},
      {"Letter stock beyond the printable area", LetterPrinter(6.35), "Avery", "5160",
       "The first label begins outside the printable area of OfficeLetter: what lies outside it is not printed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StockWindow& w = Open(c.printer);
    ASSERT_NO_FATAL_FAILURE(ChooseProduct(c.brand, c.part));
    EXPECT_EQ(w.WarningText().toStdString(), c.warning);
  }
}

TEST_F(StockWindowTest, SavedStockIsFoundByTheSearchAndKeptForTheNextWindow) {
  StockWindow& w = Open(A4Printer(5));
  const std::pair<TextField, const char*> grid[] = {{fields::LSM, "200"},  {fields::TSM, "400"},  {fields::GBC, "2880"},
                                                    {fields::GBR, "1440"}, {fields::Across, "3"}, {fields::Down, "10"}};
  for (const auto& [field, value] : grid) Put(field, value);
  ASSERT_EQ(w.SaveAsStock(QStringLiteral("Shelf 40")), std::nullopt);
  EXPECT_TRUE(fs::exists(fs::path(userFolder) / "User-Shelf_40.template"));

  // Found and chosen at once, and again by a search of its own.
  ASSERT_NE(w.Chosen(), nullptr);
  EXPECT_EQ(w.Chosen()->brand, "User");
  w.SetSearch(QStringLiteral("shelf 40"));
  ASSERT_FALSE(w.Results().empty());
  EXPECT_EQ(w.Results().front().product->part, "Shelf 40");

  // Read back from its file, it gives the same grid on the same printer.
  Open(A4Printer(5));
  for (const auto& [field, value] : grid) Put(field, "0");
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("User", "Shelf 40"));
  EXPECT_EQ(window->Chosen()->paper.id, "A4");
  window->UseChosen();
  for (const auto& [field, value] : grid) EXPECT_EQ(Field(field), value) << field.Table().field;
}

TEST_F(StockWindowTest, SaveAsStockRefusesWhatCannotBeStock) {
  struct Case {
    const char* name;
    std::optional<PrinterPage> printer;
    const char* stockName;
    std::optional<TextField> field;  // the field given a bad value, if any
    const char* value;
    Problem::Reason reason;
    const char* problemField;  // the problem's field
    const char* says;          // part of the problem's text (UTF-8)
  };
  const Case cases[] = {
      {"no name", A4Printer(), "  ", std::nullopt, "", Problem::Reason::Output, "", "name"},
      {"no printer", std::nullopt, "Shelf", std::nullopt, "", Problem::Reason::Printer, "", "printer's paper"},
      {"a margin that is no number", A4Printer(), "Shelf", fields::LSM, "12\u00E9", Problem::Reason::NotANumber, "LSM",
       "\"Left Start Margin (twips)\" holds \"12\u00E9\""},
      {"no rows", A4Printer(), "Shelf", fields::Down, "0", Problem::Reason::Output, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSettings();
    if (c.field) Put(*c.field, c.value);
    StockWindow& w = Open(c.printer);
    const MaybeProblem problem = w.SaveAsStock(QString::fromLatin1(c.stockName));
    ASSERT_NE(problem, std::nullopt);
    EXPECT_EQ(problem->reason, c.reason) << problem->text;
    EXPECT_EQ(problem->field, c.problemField);
    EXPECT_FALSE(problem->text.empty());
    EXPECT_NE(problem->text.find(c.says), std::string::npos) << problem->text;
    EXPECT_FALSE(fs::exists(userFolder) && !fs::is_empty(userFolder));
  }
}

TEST_F(StockWindowTest, ACatalogueThatCannotBeReadIsSaidInTheWindow) {
  StockWindow& w = Open(A4Printer(), "/nonexistent/catalogue.tsv");
  EXPECT_TRUE(w.CatalogueText().contains(QStringLiteral("could not be read"))) << w.CatalogueText().toStdString();
  w.SetSearch(QStringLiteral("7160"));
  EXPECT_TRUE(w.Results().empty());
  w.UseChosen();  // nothing chosen: nothing written
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(settings->Values() == TicketSettings::Loaded());
}

TEST_F(StockWindowTest, Screenshot) {
  StockWindow& w = Open(A4Printer(5));
  ASSERT_NO_FATAL_FAILURE(ChooseProduct("Avery", "L7160"));
  w.show();
  QApplication::processEvents();
  const QImage image = w.grab().toImage();
  EXPECT_FALSE(image.isNull());
#ifdef TAGWRIGHT_SCREENSHOT
  image.save(QStringLiteral(TAGWRIGHT_SCREENSHOT));
#endif
}

}  // namespace
}  // namespace tagwright
