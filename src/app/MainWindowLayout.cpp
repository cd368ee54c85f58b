#include "app/MainWindowLayout.h"

#include <algorithm>
#include <array>
#include <string>

#include "settings/SettingsFields.h"

namespace tagwright {
namespace {

constexpr std::string_view kSizes = kFontSizeEntries;
constexpr std::string_view kColours = kFontColourEntries;
constexpr std::string_view kOneTo24 = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24";

// Rows of the font table, top to bottom: caption, then the size, colour, name, bold and italic
// controls of the set that formats that line; their captions are the settings file's table's.
constexpr int kFontRow0 = 3000;
constexpr int kFontRowStep = 240;

using K = ControlKind;

constexpr auto CaptionOf = FieldCaption;
constexpr auto LineOf = FieldLine;

const auto kControls = std::to_array<ControlSpec>({
    // The window.
    {"Label1", K::Label, "", 120, 120, 8895, 255,
     "Tagwright prints many standard barcodes and/or other product labels selected. Press the Information icons for "
     "more information."},
    // What the last Save or Print did: it takes the introduction's place while it has something
    // to say, the one row that no screen cuts off and no control needs.
    {"DoneLine", K::Label, "", 120, 120, 8895, 255, "Last Save or Print", kStatusLine | kHidden},
    {"Image4", K::InfoIcon, "", 9000, 0, 375, 375, "Ticket Writer Information"},
    // Taller than designed (5895 twips), with "Label Information" in it, for the line under the
    // barcode text; still clear of the buttons below.
    {"Frame1", K::Frame, "", 120, 360, 9375, 5955, "Print Settings", kFrameFont},

    // "Print Settings": the sheet grid and the print run.
    {"Label2", K::Label, "Frame1", 240, 360, 1755, 255, CaptionOf("Text6")},
    {"Text6", K::TextBox, "Frame1", 2040, 360, 855, 285, CaptionOf("Text6")},
    {"Label3", K::Label, "Frame1", 240, 600, 1755, 255, CaptionOf("Text8")},
    {"Text8", K::TextBox, "Frame1", 2040, 600, 855, 285, CaptionOf("Text8")},
    {"Label4", K::Label, "Frame1", 240, 840, 1755, 255, CaptionOf("Text3")},
    {"Text3", K::TextBox, "Frame1", 2040, 840, 855, 285, CaptionOf("Text3")},
    {"Label5", K::Label, "Frame1", 240, 1080, 1755, 255, CaptionOf("Text7")},
    {"Text7", K::TextBox, "Frame1", 2040, 1080, 855, 285, CaptionOf("Text7")},
    {"Label6", K::Label, "Frame1", 240, 1440, 1755, 255, CaptionOf("Combo2")},
    {"Combo2", K::Combo, "Frame1", 2040, 1440, 1095, 315, CaptionOf("Combo2"), kPlain, kOneTo24},
    {"Label7", K::Label, "Frame1", 240, 1680, 1755, 255, CaptionOf("Combo4")},
    {"Combo4", K::Combo, "Frame1", 2040, 1680, 1095, 315, CaptionOf("Combo4"), kPlain, kOneTo24},
    {"Label8", K::Label, "Frame1", 240, 1920, 1755, 255, CaptionOf("Combo6")},
    {"Combo6", K::Combo, "Frame1", 2040, 1920, 1095, 315, CaptionOf("Combo6"), kPlain, "1|2|3|4|5|6"},
    {"Label9", K::Label, "Frame1", 240, 2160, 1755, 375, "Inventory item count before auto-change", kDisabled},
    {"Combo27", K::Combo, "Frame1", 2040, 2160, 1095, 315, "Inventory item count before auto-change", kDisabled,
     "No change|1|2|3|4|5|6"},
    {"Label10", K::Label, "Frame1", 240, 2760, 1455, 255, CaptionOf("List1")},
    // Taller than designed (450 twips) to the frame below it, so that its three entries show whole.
    {"List1", K::List, "Frame1", 1800, 2640, 1335, 690, CaptionOf("List1"), kPlain, "Portrait|Landscape|Roll"},
    // The label stock window, under the orientation: the window's own, never in the settings file.
    {"StockButton", K::Button, "Frame1", 240, 3045, 1455, 285, "Label stock\u2026"},
    {"Frame2", K::Frame, "Frame1", 120, 3360, 3135, 2415, "Print Options", kFrameFont},
    {"Frame3", K::Frame, "Frame1", 3360, 120, 5895, 5760, "Label Information", kFrameFont},

    // "Print Options": which lines a ticket carries.
    {"Check25", K::Check, "Frame2", 120, 360, 1300, 255, CaptionOf("Check25")},
    {"Check3", K::Check, "Frame2", 120, 600, 1300, 255, CaptionOf("Check3")},
    {"Check4", K::Check, "Frame2", 120, 840, 1300, 255, CaptionOf("Check4")},
    {"Check11", K::Check, "Frame2", 120, 1080, 1300, 255, CaptionOf("Check11")},
    // The price lines' captions are the longest: they reach under the start ticket and the
    // printer control (the window's own), which stand further right than the boxes above them.
    {"Check6", K::Check, "Frame2", 120, 1320, 1480, 255, CaptionOf("Check6")},
    {"Check7", K::Check, "Frame2", 120, 1560, 1480, 255, CaptionOf("Check7")},
    {"Check8", K::Check, "Frame2", 120, 1800, 1480, 255, CaptionOf("Check8")},
    {"Check9", K::Check, "Frame2", 120, 2040, 1480, 255, CaptionOf("Check9")},
    {"Check10", K::Check, "Frame2", 1440, 360, 1600, 255, CaptionOf("Check10")},
    {"Check5", K::Check, "Frame2", 1440, 600, 1600, 255, CaptionOf("Check5")},
    {"Check16", K::Check, "Frame2", 1440, 840, 1600, 255, CaptionOf("Check16")},
    // Where Print starts and where it prints: the window's own, never in the settings file.
    {"FirstTicketLabel", K::Label, "Frame2", 1620, 1095, 795, 450, "Start at ticket"},
    {"FirstTicket", K::SpinBox, "Frame2", 2460, 1170, 555, 285, "Start at ticket"},
    {"PrinterButton", K::Button, "Frame2", 1620, 1560, 1395, 735, "Printer", kFlat},

    // "Label Information": the ticket texts.
    {"Label11", K::Label, "Frame3", 120, 360, 1155, 255, CaptionOf("Text16")},
    {"Text16", K::TextBox, "Frame3", 1320, 360, 3495, 285, CaptionOf("Text16"), kRed},
    {"Command5", K::Button, "Frame3", 5160, 360, 255, 255, "<", kDisabled | kFrameFont},
    {"Command6", K::Button, "Frame3", 5400, 360, 255, 255, ">", kDisabled | kFrameFont},
    // The item window, beside the item boxes it fills: the window's own, never in the settings file.
    {"ItemsButton", K::Button, "Frame3", 4920, 720, 735, 285, "Items\u2026"},
    // The lines that the price rules add below the prices, and the 2D code: a window of their
    // own, opened beside the prices.
    {"LinesButton", K::Button, "Frame3", 4920, 1800, 855, 495, "Ticket\nlines\u2026"},
    {"Label12", K::Label, "Frame3", 120, 720, 1155, 255, CaptionOf("Text2")},
    {"Text2", K::TextBox, "Frame3", 1320, 720, 3495, 285, CaptionOf("Text2"), kRed | kYellow},
    {"Text13", K::TextBox, "Frame3", 120, 960, 1095, 285, CaptionOf("Text13"), kRed},
    {"Text4", K::TextBox, "Frame3", 1320, 960, 3495, 285, CaptionOf("Text4"), kRed | kYellow},
    {"Label13", K::Label, "Frame3", 120, 1320, 1155, 255, CaptionOf("Text5")},
    {"Text5", K::TextBox, "Frame3", 1320, 1200, 3495, 285, CaptionOf("Text5"), kRed | kPaleYellow},
    {"Check26", K::Check, "Frame3", 4920, 1200, 855, 255, "Auto-fill?", kDisabled},
    {"Label14", K::Label, "Frame3", 1320, 1560, 1695, 255, "Normal Price"},
    {"Label15", K::Label, "Frame3", 3120, 1560, 1695, 255, "Special Price"},
    {"Text14", K::TextBox, "Frame3", 120, 1800, 1095, 285, CaptionOf("Text14"), kRed},
    {"Text9", K::TextBox, "Frame3", 1320, 1800, 1695, 285, CaptionOf("Text9"), kRed | kYellow},
    {"Text11", K::TextBox, "Frame3", 3120, 1800, 1695, 285, CaptionOf("Text11"), kRed | kYellow},
    {"Text15", K::TextBox, "Frame3", 120, 2040, 1095, 285, CaptionOf("Text15"), kRed},
    {"Text10", K::TextBox, "Frame3", 1320, 2040, 1695, 285, CaptionOf("Text10"), kRed | kYellow},
    {"Text12", K::TextBox, "Frame3", 3120, 2040, 1695, 285, CaptionOf("Text12"), kRed | kYellow},
    {"Label16", K::Label, "Frame3", 120, 2400, 1155, 255, "Price Prefix"},
    {"Combo23", K::Combo, "Frame3", 1320, 2280, 1695, 315, CaptionOf("Combo23"), kRed,
     "Retail Price|Trade Price|Standard Price|Normal Price"},
    {"Combo10", K::Combo, "Frame3", 3120, 2280, 1695, 315, CaptionOf("Combo10"), kRed,
     "Reduced Price|Special Price|Limited Price"},
    {"Image3", K::InfoIcon, "Frame3", 3000, 2640, 255, 255, "Select QB Color"},

    // The font table: column captions, then one row per ticket line.
    {"Label17", K::Label, "Frame3", 1320, 2760, 855, 255, CaptionOf("Combo26")},
    {"Label18", K::Label, "Frame3", 2280, 2760, 855, 255, CaptionOf("Combo25")},
    {"Label19", K::Label, "Frame3", 3360, 2760, 1455, 255, CaptionOf("Combo24")},
    {"Label20", K::Label, "Frame3", 4920, 2760, 455, 255, CaptionOf("Check24")},
    {"Label21", K::Label, "Frame3", 5400, 2760, 455, 255, CaptionOf("Check23")},
#define TAGWRIGHT_FONT_ROW(row, size, colour, name, bold, italic, italicLook)                              \
  {"FontRow" #row, K::Label, "Frame3", 120, kFontRow0 + (row)*kFontRowStep, 1155, 255, LineOf(size)},      \
      {size,   K::Combo, "Frame3",    1320, kFontRow0 + (row)*kFontRowStep, 855, 285, CaptionOf(size),     \
       kPlain, kSizes,   LineOf(size)},                                                                    \
      {colour, K::Combo, "Frame3",      2280, kFontRow0 + (row)*kFontRowStep, 855, 285, CaptionOf(colour), \
       kPlain, kColours, LineOf(colour)},                                                                  \
      {name,   K::Combo, "Frame3",    3240, kFontRow0 + (row)*kFontRowStep, 1575, 285, CaptionOf(name),    \
       kPlain, "",       LineOf(name)},                                                                    \
      {bold,     K::Check, "Frame3",    4920, kFontRow0 + (row)*kFontRowStep, 255, 255, CaptionOf(bold),   \
       kBoxOnly, "",       LineOf(bold)},                                                                  \
      {italic,                                                                                             \
       K::Check,                                                                                           \
       "Frame3",                                                                                           \
       5400,                                                                                               \
       kFontRow0 + (row)*kFontRowStep,                                                                     \
       255,                                                                                                \
       255,                                                                                                \
       CaptionOf(italic),                                                                                  \
       kBoxOnly | (italicLook),                                                                            \
       "",                                                                                                 \
       LineOf(italic)}
    TAGWRIGHT_FONT_ROW(0, "Combo26", "Combo25", "Combo24", "Check24", "Check23", kPlain),
    TAGWRIGHT_FONT_ROW(1, "Combo14", "Combo17", "Combo9", "Check2", "Check22", kPlain),
    TAGWRIGHT_FONT_ROW(2, "Combo8", "Combo18", "Combo7", "Check14", "Check18", kPlain),
    TAGWRIGHT_FONT_ROW(3, "Combo13", "Combo19", "Combo16", "Check12", "Check20", kPlain),
    TAGWRIGHT_FONT_ROW(4, "Combo21", "Combo20", "Combo22", "Check15", "Check17", kPlain),
    TAGWRIGHT_FONT_ROW(5, "Combo12", "Combo11", "Combo15", "Check13", "Check19", kPlain),
    TAGWRIGHT_FONT_ROW(6, "Combo5", "Combo3", "Combo1", "Check1", "Check21", kDisabled),
#undef TAGWRIGHT_FONT_ROW

    // The barcode.
    {"Label22", K::Label, "Frame3", 120, 4800, 1155, 255, CaptionOf("ctype")},
    {"ctype", K::Combo, "Frame3", 1320, 4800, 1815, 315, CaptionOf("ctype")},
    {"CheckDigit", K::Check, "Frame3", 3240, 4800, 1600, 255, CaptionOf("CheckDigit")},
    {"Image1", K::InfoIcon, "Frame3", 4920, 4800, 255, 255, "Barcodes"},
    {"Label23", K::Label, "Frame3", 120, 5280, 1155, 255, CaptionOf("Text1")},
    // The barcode text and Copy a row's height (315 twips, not 375) to leave room below them for
    // the line that says a typed check digit will not scan; empty while there is nothing to say.
    {"Text1", K::TextBox, "Frame3", 1320, 5160, 3495, 315, CaptionOf("Text1"), kRed | kYellow | kBigBold},
    {"Command8", K::Button, "Frame3", 4920, 5160, 855, 315, "Cop&y"},
    {"CheckDigitLine", K::Label, "Frame3", 1320, 5475, 4455, 240, "Check digit", kStatusLine},

    // The bottom bar.
    {"Command3", K::Button, "", 240, 6360, 1215, 375, "&Save Settings"},
    {"Command4", K::Button, "", 1560, 6360, 855, 375, "Pre&view", kFrameFont},
    {"Label24", K::Label, "", 2400, 6360, 975, 375, "Modified Barcode text", kRightAligned},
    // "Barcode font?" takes a little of the result box's width: at 855 twips its caption would
    // not fit beside its box.
    {"required", K::TextBox, "", 3480, 6360, 2460, 375, "Modified Barcode text", kGrey | kReadOnly},
    {"Check27", K::Check, "", 6045, 6360, 1170, 375, "Barcode font?"},
    {"Command1", K::Button, "", 7320, 6360, 855, 375, "&Print", kFrameFont},
    {"Command2", K::Button, "", 8280, 6360, 1095, 375, "&Close", kFrameFont},

    // The pipeline's readouts and its refresh button, never seen.
    {"startc", K::TextBox, "", 0, 0, 100, 100, "Start characters", kHidden | kReadOnly},
    {"stopc", K::TextBox, "", 0, 0, 100, 100, "Stop character", kHidden | kReadOnly},
    {"cdigit", K::TextBox, "", 0, 0, 100, 100, "Check characters", kHidden | kReadOnly},
    {"alttext", K::TextBox, "", 0, 0, 100, 100, "Alternative text", kHidden | kReadOnly},
    {"Recalculate", K::Button, "", 0, 0, 100, 100, "&Refresh", kHidden},
});

}  // namespace

std::span<const ControlSpec> MainWindowControls() noexcept { return kControls; }

std::string_view FieldCaption(std::string_view control) noexcept { return FindSettingsField(control)->caption; }
std::string_view FieldLine(std::string_view control) noexcept { return FindSettingsField(control)->line; }

std::string AccessibleName(const ControlSpec& control) {
  std::string name;
  if (!control.line.empty()) (name += control.line) += ' ';
  for (const char c : control.caption) {
    if (c == '\n') {
      name += ' ';
    } else if (c != '&') {
      name += c;
    }
  }
  return name;
}

std::vector<ControlRect> PlacesWithoutOverlap(std::span<const ControlSpec> controls) {
  std::vector<ControlRect> places;
  places.reserve(controls.size());
  for (const ControlSpec& c : controls)
    places.push_back({double(c.left), double(c.top), double(c.width), double(c.height)});
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = 0; j < controls.size(); ++j) {
      if (i == j || controls[i].container != controls[j].container) continue;
      if ((controls[i].look | controls[j].look) & kHidden) continue;
      GiveWay(places[i], places[j]);
    }
  }
  // A column of like controls keeps one height: the last of it, with nothing below to give way
  // to, is cut as its fellows are, so that its text is no larger than theirs.
  const auto alike = [](const ControlSpec& a, const ControlSpec& b) {
    return a.container == b.container && a.kind == b.kind && a.left == b.left && a.width == b.width &&
           a.height == b.height;
  };
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = 0; j < controls.size(); ++j) {
      if (alike(controls[i], controls[j])) places[i].height = std::min(places[i].height, places[j].height);
    }
  }
  return places;
}

}  // namespace tagwright
