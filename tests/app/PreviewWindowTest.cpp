// Preview under the offscreen platform: the preview window, its image and its Close, and what
// the main window does around them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <filesystem>

#include "BoxWatcher.h"
#include "PreviewPixels.h"
#include "ShownMainWindow.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "app/StockWindow.h"
#include "print/PrintRun.h"
#include "tickets/TicketFit.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

using testing::BoxWatcher;

using testing::DarkInFirstCompanyLine;
using testing::DarkPixels;

using PreviewTest = testing::ShownMainWindowTest;

TEST_F(PreviewTest, DefaultsOpenTheToolWindowOverADisabledMainWindow) {
  auto* button = qobject_cast<QPushButton*>(window->Control("Command4"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("Pre&view"));
  window->SetText("Text16", "ACME");
  BoxWatcher boxes;
  ClickPreview();
  EXPECT_TRUE(boxes.shown.empty());

  PreviewWindow* preview = window->OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Ticket Preview"));
  const Qt::WindowFlags flags = preview->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowSystemMenuHint));
  EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
  auto* close = preview->findChild<QPushButton*>(QStringLiteral("Command1"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("&Close"));
  EXPECT_TRUE(preview->isEnabled());
  EXPECT_FALSE(window->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  EXPECT_GT(DarkInFirstCompanyLine(*preview), 0);
  // Nothing left of the first ticket: the margin is empty.
  EXPECT_EQ(DarkPixels(preview->Image(), preview->ImageDotsPerInch(), 0, 0, 450, 3000), 0);
}

TEST_F(PreviewTest, CloseGivesTheMainWindowBackWithItsUnsavedEdits) {
  window->SetText("Text16", "Saved");
  window->Save();
  ASSERT_TRUE(fs::exists(dir / "VomoSett.txt"));
  window->SetText("Text16", "Unsaved");
  window->SetCheck("Check27", 1);

  ClickPreview();
  QPointer<PreviewWindow> preview = window->OpenPreview();
  ASSERT_FALSE(preview.isNull());
  ClickClose();

  EXPECT_TRUE(window->isEnabled());
  EXPECT_EQ(window->OpenPreview(), nullptr);
  EXPECT_TRUE(preview.isNull());
  // The activation ran: "Barcode font?" is cleared, the file is not read again.
  EXPECT_EQ(window->GetCheck("Check27"), 0);
  EXPECT_EQ(window->GetText("Text16"), "Unsaved");
}

// Below its message the box names the box that is wrong, by the caption the window shows, and
// its value as the box shows it.
TEST_F(PreviewTest, ABadValueShowsTheSettingsErrorAndKeepsTheMainWindow) {
  const struct {
    const char* control;
    const char* bad;
    QString line;
  } cases[] = {
      {"Combo4", "x", QStringLiteral(R"-("# Impressions down" is "x", which is not a number.)-")},
      {"Combo25", "16", QStringLiteral(R"-("Font Color" of Company is 16; colours are 0 to 15.)-")},
      {"Combo26", "", QStringLiteral(R"-("Font Size" of Company is "", which is not a number.)-")},
      {"Text6", "5OO\u00e9", QStringLiteral("\"Left Start Margin (twips)\" is \"5OO\u00e9\", which is not a number.")},
  };
  for (const auto& [control, bad, line] : cases) {
    SCOPED_TRACE(control);
    const std::string good = window->GetText(control);
    window->SetText(control, bad);
    BoxWatcher boxes;
    ClickPreview();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Settings Error"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("There is some error with your settings (eg: Alpha instead of "
                                                  "Numerals). Please remedy and retry."));
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown[0].informativeText, line);
    EXPECT_TRUE(boxes.shown[0].busy);  // the normal pointer comes back once the box is closed
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->OpenPreview(), nullptr);
    window->SetText(control, good);
  }
}

// A million across and a million down would keep the window drawing for hours: the preview is
// refused at once, saying why, and the window stays usable.
TEST_F(PreviewTest, TooManyTicketsAreRefusedWithTheReason) {
  window->SetText("Combo2", "1000000");
  window->SetText("Combo4", "1000000");
  BoxWatcher boxes;
  ClickPreview();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Settings Error"));
  EXPECT_EQ(
      boxes.shown[0].informativeText,
      QStringLiteral(
          R"-(A sheet holds at most 10000 tickets: make "# Impressions across" or "# Impressions down" smaller.)-"));
  EXPECT_EQ(window->OpenPreview(), nullptr);
  window->SetText("Combo2", "3");
  window->SetText("Combo4", "6");
  ClickPreview();
  EXPECT_EQ(boxes.shown.size(), 1u);
  ASSERT_NE(window->OpenPreview(), nullptr);
  ClickClose();
}

TEST_F(PreviewTest, APreviewAfterAFailedOneStartsOnACleanImage) {
  // The company line of the first ticket is drawn before the script line's colour fails.
  window->SetText("Text16", "ACME");
  window->SetText("Combo19", "16");
  {
    BoxWatcher boxes;
    ClickPreview();
    ASSERT_EQ(boxes.shown.size(), 1u);
  }
  window->SetText("Combo19", "0");
  window->SetText("Text16", "");
  BoxWatcher boxes;
  ClickPreview();
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_NE(window->OpenPreview(), nullptr);
  EXPECT_EQ(DarkInFirstCompanyLine(*window->OpenPreview()), 0);
  ClickClose();
}

// A ticket line prints what its box shows, letters beyond Windows-1252 too: the page that Print
// builds holds "Łódź", read back from the PDF. The barcode box, whose text the encoders take as
// Windows-1252, says at once of a letter that no barcode holds.
TEST_F(PreviewTest, TicketLinesPrintEveryLetterTheBoxShows) {
  window->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("\u0141\u00F3d\u017A"));
  std::vector<QByteArray> pages;
  PrintRunHooks hooks;
  hooks.pageBuilt = [&pages](const QByteArray& pdf) { pages.push_back(pdf); };
  PrintRunSetup setup;
  setup.query = [](const std::string&, PrinterPage& page) {
    page.queue = "Test";
    page.media = "iso_a4_210x297mm";
    return MaybeProblem();
  };
  setup.submit = [](const PrinterPage&, const QByteArray&, const std::string&) { return MaybeProblem(); };
  PrinterState printer;
  window->SetText("Combo6", "1");
  SheetRun run(window->Values());
  ASSERT_FALSE(RunPrint(run, printer, hooks, setup).Failed());
  ASSERT_EQ(pages.size(), 1u);
  const fs::path pdf = dir / "page.pdf";
  {
    QFile file(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pages[0]);
  }
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext '" + pdf.string() + "' -").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  EXPECT_NE(text.find("\u0141\u00F3d\u017A"), std::string::npos) << text;

  auto* barcode = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
  barcode->setFocus();
  QTest::keyClicks(barcode, QStringLiteral("AB"));
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u0141"));
  QApplication::sendEvent(barcode, &typed);
  EXPECT_EQ(barcode->text(), QStringLiteral("AB\u0141"));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(),
            QStringLiteral("A barcode holds only the letters of Windows-1252: \u201C\u0141\u201D cannot be in it."));
  QTest::keyClick(barcode, Qt::Key_Backspace);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000)) << "gone with the letter";
}

// "Label stock…" opens the label stock window; the stock used there fills the grid, and the
// preview outlines its labels (no printer here: measured from the page's corner).
TEST_F(PreviewTest, TheStockUsedIsOutlinedInThePreview) {
  qobject_cast<QPushButton*>(window->Control("StockButton"))->click();
  StockWindow* stock = window->Stock();
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->isVisible());
  stock->SetSearch(QStringLiteral("L7160"));
  ASSERT_NE(stock->Chosen(), nullptr);
  ASSERT_EQ(stock->Chosen()->part, "L7160");
  stock->UseChosen();
  EXPECT_EQ(window->Values().Text(fields::Across), "3");
  EXPECT_EQ(window->Values().Text(fields::LSM), "424");
  ClickPreview();
  PreviewWindow* preview = window->OpenPreview();
  ASSERT_NE(preview, nullptr);
  const QImage& image = preview->Image();
  const double dpi = preview->ImageDotsPerInch(), ratio = image.devicePixelRatio();
  const auto gray = [&](double xTwips, double yTwips) {
    return qGray(
        image.pixel(static_cast<int>(xTwips * dpi * ratio / 1440), static_cast<int>(yTwips * dpi * ratio / 1440)));
  };
  const int background = qGray(preview->palette().color(QPalette::Window).rgb());
  const Product& l7160 = *stock->Chosen();
  const Layout& first = l7160.layouts.front();
  // The second label of the second row: its left edge, halfway down.
  const double left = (first.x0 + first.dx).Twips(), top = (first.y0 + first.dy).Twips();
  EXPECT_NE(gray(left + 1, top + l7160.height.Twips() / 2), background);
  EXPECT_EQ(gray(left + l7160.width.Twips() / 2, top + l7160.height.Twips() - 60), background) << "inside";
  ClickClose();
}

// The preview has the keyboard when it opens, on the sheet so that the arrow keys scroll it;
// Esc closes it as Close does (whose caption carries the access key Alt+C).
TEST_F(PreviewTest, EscCloses) {
  ClickPreview();
  PreviewWindow* preview = window->OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(qobject_cast<QScrollArea*>(preview->focusWidget()), nullptr);
  QTest::keyClick(preview->focusWidget(), Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->OpenPreview(), nullptr);
  EXPECT_TRUE(window->isEnabled());
}

// Tickets drawn over their neighbours are said in a line, and the drawing stays as it is.
TEST_F(PreviewTest, TicketsThatOverlapAreSaid) {
  window->SetText("Text16", "ACME");
  window->SetText("Text7", "3000");  // rows far apart
  ClickPreview();
  EXPECT_EQ(window->OpenPreview()->FitLine().toStdString(), "");
  ClickClose();
  window->SetText("Text7", "100");  // the rows closer than a ticket is tall
  ClickPreview();
  PreviewWindow* preview = window->OpenPreview();
  const QString line = preview->FitLine();
  EXPECT_TRUE(line.startsWith(QStringLiteral("Tickets overlap the row below"))) << line.toStdString();
  auto* shown = preview->findChild<QWidget*>(QStringLiteral("FitLine"));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_GT(DarkInFirstCompanyLine(*preview), 0);
  ClickClose();
}

// The paper's edge and printable area in light grey, never mistaken for ink, and a sheet
// larger than the window scrolls.
TEST(PreviewWindowTest, ThePaperShowsAndALargeSheetScrolls) {
  PreviewWindow preview;
  preview.resize(400, 300);
  SheetPaper paper;
  paper.paper = QRectF(-360, -360, 11906, 16838);  // A4 with 1/4 inch margins
  paper.printable = paper.paper.marginsRemoved(QMarginsF(360, 360, 360, 360));
  preview.Prepare(paper, QRectF(500, 500, 3000, 2000));
  const QImage& image = preview.Image();
  const double dpi = preview.ImageDotsPerInch(), ratio = image.devicePixelRatio();
  const auto pixel = [&](double xTwips, double yTwips) {
    return qGray(
        image.pixel(static_cast<int>(xTwips * dpi * ratio / 1440), static_cast<int>(yTwips * dpi * ratio / 1440)));
  };
  const int background = qGray(preview.palette().color(QPalette::Window).rgb());
  EXPECT_NE(pixel(11906 - 360, 5000), background) << "the paper's right edge";
  EXPECT_NE(pixel(5000, 16838 - 360), background) << "the paper's bottom edge";
  EXPECT_GE(pixel(11906 - 360, 5000), 128) << "light, not ink";
  EXPECT_EQ(testing::DarkPixels(image, dpi, 0, 0, 11906, 16838), 0);
  preview.show();
  auto* area = preview.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
}

// The labels of the stock chosen, outlined in light grey as the stock has them: rounded
// rectangles and round labels, never printed ink.
TEST(PreviewWindowTest, TheLabelsOfTheStockAreOutlined) {
  PreviewWindow preview;
  Product stock;
  stock.width = stock.height = Length::FromTwips(1440);
  stock.radius = Length::FromTwips(144);
  stock.layouts.push_back({2, 1, Length::FromTwips(720), Length::FromTwips(720), Length::FromTwips(2160), {}});
  const PrintableMargins margins{Length::FromTwips(360), Length::FromTwips(360)};
  std::vector<LabelOutline> labels = LabelOutlines(stock, margins);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_DOUBLE_EQ(labels[1].left, 720 + 2160 - 360);
  stock.shape = LabelShape::Round;
  stock.layouts.front().y0 = Length::FromTwips(2880);
  const std::vector<LabelOutline> round = LabelOutlines(stock, margins);
  labels.insert(labels.end(), round.begin(), round.end());
  preview.Prepare(std::nullopt, {}, labels);
  const QImage& image = preview.Image();
  const double dpi = preview.ImageDotsPerInch(), ratio = image.devicePixelRatio();
  const auto gray = [&](double xTwips, double yTwips) {
    return qGray(
        image.pixel(static_cast<int>(xTwips * dpi * ratio / 1440), static_cast<int>(yTwips * dpi * ratio / 1440)));
  };
  const int background = qGray(preview.palette().color(QPalette::Window).rgb());
  for (const LabelOutline& l : labels) {
    SCOPED_TRACE(std::to_string(l.left) + ", " + std::to_string(l.top));
    EXPECT_NE(gray(l.left + 1, l.top + l.height / 2), background) << "its left edge";
    EXPECT_EQ(gray(l.left + l.width / 2, l.top + l.height / 2), background) << "inside";
  }
  EXPECT_EQ(gray(labels[0].left + 1, labels[0].top + 1), background) << "a rounded corner";
  EXPECT_EQ(testing::DarkPixels(image, dpi, 0, 0, 6000, 6000), 0) << "no ink";
}

TEST(PreviewWindowTest, WhatWasDrawnUpToAFailureStaysInTheImage) {
  PreviewWindow preview;
  EXPECT_FALSE(preview.isVisible());
  EXPECT_EQ(DarkPixels(preview.Image(), preview.ImageDotsPerInch(), 0, 0, 3000, 3000), 0);
  EXPECT_THROW(preview.Draw([](TicketSurface& surface) {
    surface.SetFontName("Arial");
    surface.SetFontSize(20);
    surface.SetCurrentX(500);
    surface.SetCurrentY(500);
    surface.PrintLine("WWWW");
    throw TicketSheetError(TicketSheetError::Reason::Surface, "", "refused");
  }),
               TicketSheetError);
  EXPECT_GT(DarkPixels(preview.Image(), preview.ImageDotsPerInch(), 500, 500, 2000, 500), 0);
  // Drawn while hidden, shown afterwards: the window paints its image.
  preview.show();
  const QImage shown = preview.grab().toImage();
  EXPECT_GT(DarkPixels(shown, preview.ImageDotsPerInch(), 500, 500, 2000, 500), 0);
}

}  // namespace
}  // namespace tagwright
