#include "app/TicketLinesLayout.h"

#include <array>
#include <vector>

#include "settings/SettingsFields.h"

namespace tagwright {
namespace {

using K = ControlKind;

// The columns of the lines, left to right, and the rows of their settings, top to bottom, in the
// frame of the lines.
constexpr std::string_view kFrame = "LinesFrame";
constexpr int kCaptionLeft = 120, kCaptionWidth = 1935;
constexpr int kColumn0 = 2160, kColumnStep = 1740, kColumnWidth = 1635;
constexpr int kHeadTop = 300, kRow0 = 600, kRowStep = 300;

// A row of the lines' settings: the kind of its boxes, and the field of each line's box, in the
// order of the columns (prior price, reduction, unit price, promotion).
struct LinesRow {
  std::string_view caption;  // the row caption's control
  ControlKind kind;
  int height;
  unsigned look;
  std::string_view offered;
  std::array<std::string_view, 4> fields;
};
constexpr LinesRow kRows[] = {
    {"LinesRow0", K::Check, 255, kBoxOnly, "", {"PriorOn", "ReductionOn", "UnitOn", "PromotionOn"}},
    {"LinesRow1", K::TextBox, 285, kRed, "", {"PriorWords", "ReductionWords", "UnitWords", "PromotionWords"}},
    {"LinesRow2",
     K::Combo,
     285,
     kChoiceOnly,
     kBelowChoices,
     {"PriorBelow", "ReductionBelow", "UnitBelow", "PromotionBelow"}},
    {"LinesRow3", K::Check, 255, kBoxOnly, "", {"PriorAsAbove", "ReductionAsAbove", "UnitAsAbove", "PromotionAsAbove"}},
    {"LinesRow4", K::Combo, 285, kPlain, kFontSizeEntries, {"PriorFS", "ReductionFS", "UnitFS", "PromotionFS"}},
    {"LinesRow5", K::Combo, 285, kPlain, kFontColourEntries, {"PriorFC", "ReductionFC", "UnitFC", "PromotionFC"}},
    {"LinesRow6", K::Combo, 285, kPlain, "", {"PriorFN", "ReductionFN", "UnitFN", "PromotionFN"}},
    {"LinesRow7", K::Check, 255, kBoxOnly, "", {"PriorBF", "ReductionBF", "UnitBF", "PromotionBF"}},
    {"LinesRow8", K::Check, 255, kBoxOnly, "", {"PriorIF", "ReductionIF", "UnitIF", "PromotionIF"}},
};
constexpr std::string_view kHeads[] = {"LinesHead0", "LinesHead1", "LinesHead2", "LinesHead3"};

// A box of the 2D code's frame, named for a screen reader by the code's line as the lines' are.
ControlSpec CodeBox(std::string_view field, ControlKind kind, int left, int top, int width, int height,
                    unsigned look = kPlain, std::string_view offered = "") {
  return {field, kind, "CodeFrame", left, top, width, height, FieldCaption(field), look, offered, FieldLine(field)};
}
ControlSpec CodeLabel(std::string_view name, std::string_view field, int left, int top, int width) {
  return {name, K::Label, "CodeFrame", left, top, width, 255, FieldCaption(field)};
}

std::vector<ControlSpec> Controls() {
  std::vector<ControlSpec> controls = {
      // The lines, a column each under its name, a row for each of their settings.
      {kFrame, K::Frame, "", 120, 60, 9255, 3660, "Price Lines", kFrameFont},
  };
  for (std::size_t column = 0; column < std::size(kHeads); ++column) {
    controls.push_back({kHeads[column], K::Label, kFrame, kColumn0 + static_cast<int>(column) * kColumnStep, kHeadTop,
                        kColumnWidth, 255, FieldLine(kRows[0].fields[column])});
  }
  int top = kRow0;
  for (const LinesRow& row : kRows) {
    // The row's caption is its fields' column caption in the field table.
    controls.push_back(
        {row.caption, K::Label, kFrame, kCaptionLeft, top, kCaptionWidth, 255, FieldCaption(row.fields[0])});
    int left = kColumn0;
    for (const std::string_view field : row.fields) {
      controls.push_back({field, row.kind, kFrame, left, top, kColumnWidth, row.height, FieldCaption(field), row.look,
                          row.offered, FieldLine(field)});
      left += kColumnStep;
    }
    top += kRowStep;
  }
  const std::vector<ControlSpec> rest = {
      // Whose rules the lines follow: the country chosen in the program's configuration, said
      // when the window is built.
      {"PriceRulesLine", K::Label, kFrame, kCaptionLeft, kRow0 + static_cast<int>(std::size(kRows)) * kRowStep + 60,
       9000, 255, ""},
      // The 2D code: what it carries, its module, and where it goes.
      {"CodeFrame", K::Frame, "", 120, 3780, 9255, 1395, FieldLine("CodeKind"), kFrameFont},
      CodeLabel("CodeKindLabel", "CodeKind", 120, 360, 1095),
      CodeBox("CodeKind", K::Combo, 1320, 330, 2655, 315, kChoiceOnly, kCodeKindChoices),
      CodeLabel("CodePlaceLabel", "CodePlace", 120, 720, 1095),
      CodeBox("CodePlace", K::Combo, 1320, 690, 2655, 315, kChoiceOnly, kCodePlaceChoices),
      CodeLabel("CodeModuleLabel", "CodeModule", 4200, 360, 2400),
      CodeBox("CodeModule", K::TextBox, 6720, 345, 855, 285),
      CodeLabel("CodeLeftLabel", "CodeLeft", 4200, 720, 2400),
      CodeBox("CodeLeft", K::TextBox, 6720, 705, 855, 285),
      CodeLabel("CodeTopLabel", "CodeTop", 4200, 1020, 2400),
      CodeBox("CodeTop", K::TextBox, 6720, 1005, 855, 285),
      // What the lines show, and Close.
      {"LinesNote", K::Label, "", 120, 5280, 7935, 495,
       "A ticket shows these lines from its item, with the prices in force on the day it prints: attach the item "
       "list (Items\u2026) to see them in Preview. Save Settings keeps them beside the settings file."},
      {"LinesClose", K::Button, "", 8280, 5280, 1095, 375, "&Close", kFrameFont},
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  return controls;
}

}  // namespace

std::span<const ControlSpec> TicketLinesControls() noexcept {
  static const std::vector<ControlSpec> controls = Controls();
  return controls;
}

}  // namespace tagwright
