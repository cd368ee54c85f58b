#pragma once
// The main window's controls as data: name, kind, container, place and size in twips, caption
// and look. The window is built by walking this table, and tests find every control by name.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/WindowScaling.h"

namespace tagwright {

enum class ControlKind { Frame, Label, TextBox, Combo, Check, List, Button, InfoIcon, SpinBox };

// How a control looks, beyond its kind.
enum Look : unsigned {
  kPlain = 0,
  kRed = 1u << 0,     // text printed on a ticket
  kYellow = 1u << 1,  // filled with an item's data where an item list is attached
  kPaleYellow = 1u << 2,
  kGrey = 1u << 3,
  kBold = 1u << 4,     // a bold face where the control's font is otherwise plain
  kBigBold = 1u << 5,  // the barcode text box
  kRightAligned = 1u << 6,
  kDisabled = 1u << 7,  // disabled from the start; no rule enables it
  kHidden = 1u << 8,
  kReadOnly = 1u << 9,
  kFrameFont = 1u << 10,   // frame captions and the main buttons
  kFlat = 1u << 11,        // a button that reads as text until pointed at
  kBoxOnly = 1u << 12,     // a check box in a grid under a column caption: its caption is its
                           // accessible name and tool tip, not drawn beside it
  kStatusLine = 1u << 13,  // a line that says what happened, on one line, empty until then: its
                           // caption is its accessible name
  kChoiceOnly = 1u << 14,  // a combo box of its entries alone, which takes no typing
};

struct ControlSpec {
  std::string_view name;  // objectName; the control's name in the program
  ControlKind kind;
  std::string_view container;  // "" for the window itself, else a frame's name
  int left, top, width, height;
  std::string_view caption;  // captions, button texts, accessible names
  unsigned look = kPlain;
  std::string_view offered = "";  // a combo box's or list's entries, separated by '|'
  std::string_view line = "";     // a box of the font table: the caption of its row
};

std::span<const ControlSpec> MainWindowControls() noexcept;

// The entries of the font tables' size and colour boxes.
inline constexpr std::string_view kFontSizeEntries = "8|10|12|14|16|18|20|22|24|26|28|30|32|34|36|38|40|42|44|46|48";
inline constexpr std::string_view kFontColourEntries = "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15";

// The captions of a box that holds a field, and of its label, are those of the field table, by
// which the sheet's sentences name the box too; in a table of boxes, the caption of its row.
std::string_view FieldCaption(std::string_view control) noexcept;
std::string_view FieldLine(std::string_view control) noexcept;

// The name by which a screen reader calls the control: its caption without access-key marks
// and on one line, after the row's caption in the font table ("Item Name Font Color").
std::string AccessibleName(const ControlSpec& control);

// The places of the table, in its order, where no control reaches over another: the design's
// rows are 240 twips apart while its boxes are 255 to 315 twips tall, and a few controls reach a
// little into their neighbour's column. Of two controls that overlap, the one above is cut back
// to where the one below begins, or the one on the left to where the one on the right begins,
// whichever cuts less (GiveWay); a column of like controls then keeps one height. Frames hold
// their own controls; hidden controls take no place.
std::vector<ControlRect> PlacesWithoutOverlap(std::span<const ControlSpec> controls);

// The window's design size and caption.
inline constexpr int kMainWindowWidth = 9510;
inline constexpr int kMainWindowHeight = 6825;
inline constexpr std::string_view kMainWindowCaption = "Tagwright Ticket Writer & Barcode Printer";

}  // namespace tagwright
