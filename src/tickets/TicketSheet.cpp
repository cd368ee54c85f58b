#include "tickets/TicketSheet.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/Cp1252.h"
#include "settings/SettingsFields.h"

namespace tagwright {
namespace {

// The lines in the order in which a ticket is drawn. The font set is numbered by line, not
// by the order of drawing: the script uses set 6 and the barcode set 5.
enum class Line { Company, ItemName, Inventory, NormalPrice, SpecialPrice, Script, Barcode };

struct LineRow {
  Line line;
  char set;  // '0' to '6', the digit in FN0, FS0, ...
};

constexpr LineRow kLines[] = {
    {Line::Company, '0'},      {Line::ItemName, '1'}, {Line::Inventory, '2'}, {Line::NormalPrice, '3'},
    {Line::SpecialPrice, '4'}, {Line::Script, '6'},   {Line::Barcode, '5'},
};

// The fields of one price line; both lines share the tax words.
struct PriceFields {
  std::string_view exclOn, inclOn, prefix, excl, incl;
};
constexpr PriceFields kNormalPrice{"NPET", "NPIT", "NormalPP", "Text9", "Text10"};
constexpr PriceFields kSpecialPrice{"SPET", "SPIT", "SpecialPP", "Text11", "Text12"};

class Sheet {
 public:
  Sheet(TicketSurface& surface, SettingsControls& controls, InventoryBrowser* host, std::int64_t firstTicket,
        const NumberFormat& numbers)
      : surface_(surface), controls_(controls), host_(host), firstTicket_(firstTicket), numbers_(numbers) {}

  SheetEnd Draw() {
    surface_.PrintLine("");
    // The position is set before any text, so bad margins fail before the first row.
    surface_.SetCurrentX(Position("LSM"));
    surface_.SetCurrentY(Position("TSM"));
    autoCount_ = -1;
    const double down = Strict("Down");
    // Refused before the first ticket. Across is read again for each row, but nothing in the
    // program changes it during a sheet.
    const double rows = std::floor(down), columns = std::floor(AcrossReading());
    if (down >= static_cast<double>(kMostTicketsPerSheet + 1) ||
        (rows >= 1 && columns >= 1 && rows * columns > static_cast<double>(kMostTicketsPerSheet))) {
      throw TooManyTicketsError();
    }
    // A sheet that would start past its last cell prints a blank page.
    if (rows >= 1 && columns >= 1 && static_cast<double>(firstTicket_) > rows * columns) {
      const auto whole = [](double n) { return std::to_string(static_cast<std::int64_t>(n)); };
      throw TicketSheetError(TicketSheetError::Reason::FirstTicket, "",
                             "the first ticket " + std::to_string(firstTicket_) + " is beyond the sheet",
                             "The first ticket, " + std::to_string(firstTicket_) + ", lies beyond the " +
                                 whole(rows * columns) + (rows * columns > 1 ? " tickets" : " ticket") +
                                 " of a sheet (" + whole(columns) + " across, " +
                                 whole(rows) + " down).");
    }
    std::int64_t cell = 0;
    for (std::int64_t row = 1; static_cast<double>(row) <= down; ++row) {
      const float rowTop = RowTop(row);
      surface_.SetCurrentY(rowTop);
      const double across = AcrossReading();
      for (std::int64_t col = 1; static_cast<double>(col) <= across; ++col) {
        if (++cell < firstTicket_) continue;
        AutoCountStep();
        if (host_ != nullptr && host_->EndOfSelection()) {
          host_->ClearEndOfSelection();
          return SheetEnd::NoMoreItems;
        }
        // Every ticket starts at the row top, however much room the one before it took.
        surface_.SetCurrentY(rowTop);
        for (const LineRow& l : kLines) DrawLine(l, col);
      }
    }
    return SheetEnd::Complete;
  }

 private:
  std::string Text(std::string_view field) { return controls_.Text(field); }
  // A ticket line's words as their box shows them (UTF-8).
  std::string Shown(std::string_view field) { return controls_.Shown(field); }
  int Check(std::string_view field) { return controls_.Check(field); }
  bool On(std::string_view field) { return Check(field) == 1; }

  // The strict reading of a field; text: the text it was read from.
  double Strict(std::string_view field, std::string& text) {
    text = controls_.GetText(ControlOf(field));
    const std::optional<double> value = StrictNumber(text, numbers_);
    if (!value) throw NotANumberError(field, text);
    return *value;
  }
  double Strict(std::string_view field) {
    std::string text;
    return Strict(field, text);
  }

  // A position in single precision, as the surface holds positions. One beyond that range
  // (a margin or pitch of 1e308, say) has no such value, so it fails where it arises like a
  // value that is no number, naming the field that put it there and its text.
  static float Position(double twips, std::string_view field, const std::string& text) {
    if (FitsSurface(twips)) return static_cast<float>(twips);
    throw BeyondLargestPositionError(field, text, twips);
  }
  float Position(std::string_view field) {
    std::string text;
    const double twips = Strict(field, text);
    return Position(twips, field, text);
  }
  static bool FitsSurface(double twips) { return std::fabs(twips) <= std::numeric_limits<float>::max(); }

  // The brackets fix the order of the arithmetic, in double, then single precision as the
  // surface holds positions. A margin beyond that range is named; else the pitch put it there.
  float ColumnLeft(std::int64_t col) { return Place(col, "GBC", "LSM"); }
  float RowTop(std::int64_t row) { return Place(row, "GBR", "TSM"); }
  float Place(std::int64_t number, std::string_view pitchField, std::string_view marginField) {
    std::string pitchText, marginText;
    const double pitch = Strict(pitchField, pitchText);
    const double margin = Strict(marginField, marginText);
    const double twips = (static_cast<double>(number) * pitch - pitch) + margin;
    return FitsSurface(margin) ? Position(twips, pitchField, pitchText) : Position(twips, marginField, marginText);
  }

  // Across is read leniently: "3x" is 3, and a text without a leading number is 0 tickets.
  double AcrossReading() {
    const std::string text = Text("Across");
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return LeadingNumber(std::string_view(text).substr(i));
  }

  void AutoCountStep() {
    ++autoCount_;
    const std::string autoCount = controls_.GetText(kAutoCountControl);
    if (autoCount == kItemQuantityAutoCount) {
      // After the current item's own number of tickets.
      if (host_ != nullptr && autoCount_ != host_->CurrentQuantity()) return;
    } else if (autoCount != std::to_string(autoCount_)) {
      // Only a plain decimal matches, so the control's standing "No change" never does.
      return;
    }
    if (host_ == nullptr) {
      throw TicketSheetError(TicketSheetError::Reason::NoHost, "",
                             "the inventory window was called while no host is attached");
    }
    host_->PreCmd9Click();
    host_->PreCmd18Click();
    autoCount_ = 0;
  }

  void SetFont(char set, bool withItalic) {
    const std::string n(1, set);
    surface_.SetFontName(Text("FN" + n));
    std::string text;
    const double points = Strict("FS" + n, text);
    try {
      surface_.SetFontSize(points);
    } catch (const TicketSheetError& e) {
      // The surface's refusal of the size: the box that holds it is named.
      if (e.reason() != TicketSheetError::Reason::Surface || !e.control().empty()) throw;
      throw FontSizeRefusedError("FS" + n, text, e.what());
    }
    const std::int64_t color = RoundHalfEven(Strict("FC" + n, text));
    if (color < 0 || color >= kQbColorCount) throw ColorOutOfRangeError("FC" + n, text, color);
    surface_.SetForeColor(QbColor(static_cast<int>(color)));
    surface_.SetFontBold(On("BF" + n));
    if (withItalic) surface_.SetFontItalic(On("IF" + n));
  }

  // A line's font is set even when the line is off, so a bad size or colour fails the sheet
  // all the same; an off line neither draws nor moves.
  void DrawLine(const LineRow& l, std::int64_t col) {
    // The barcode line leaves italic as the script line set it.
    SetFont(l.set, l.line != Line::Barcode);
    if (l.line == Line::NormalPrice && On("Strikeout")) surface_.SetFontStrikethrough(true);
    surface_.SetCurrentX(ColumnLeft(col));
    switch (l.line) {
      case Line::Company:
        if (On("Coy")) surface_.PrintLine(Shown("Company"));
        break;
      case Line::ItemName:
        if (On("ItemName")) surface_.PrintLine(Shown("Text2"));
        break;
      case Line::Inventory:
        if (On("StockNo")) surface_.PrintLine(Shown("Invent") + " " + Shown("Text4"));
        break;
      case Line::NormalPrice:
        DrawPrice(kNormalPrice);
        // Strikethrough belongs to the normal price line alone, drawn or not.
        surface_.SetFontStrikethrough(false);
        break;
      case Line::SpecialPrice:
        DrawPrice(kSpecialPrice);
        break;
      case Line::Script:
        if (On("ScriptOn")) surface_.PrintLine(Shown("Script"));
        break;
      case Line::Barcode:
        if (On("BC")) {
          const std::string fontText = controls_.GetText(kBarcodeOutControl);
          surface_.PrintBarcodeLine(controls_.GetText(kSymbologyControl), fontText);
        }
        break;
    }
  }

  // Prefix, excl and incl price share one line and one font. The pair compares with 0 and 1
  // exactly, so a greyed box (2) matches no row: with the other box on, only the prefix is
  // drawn and the line is not ended.
  void DrawPrice(const PriceFields& p) {
    const int excl = Check(p.exclOn);
    const int incl = Check(p.inclOn);
    if (excl != 1 && incl != 1) return;
    const std::string prefix = Shown(p.prefix);
    if (!prefix.empty()) surface_.PrintOnLine(prefix + " ");
    if (excl == 1 && incl == 0) {
      surface_.PrintLine(Shown(p.excl) + " " + Shown("ExclTax"));
    } else if (excl == 1 && incl == 1) {
      surface_.PrintOnLine(Shown(p.excl) + " " + Shown("ExclTax") + ". ");
      surface_.PrintLine(Shown(p.incl) + " " + Shown("InclTax"));
    } else if (excl == 0 && incl == 1) {
      surface_.PrintLine(Shown(p.incl) + " " + Shown("InclTax"));
    }
  }

  TicketSurface& surface_;
  SettingsControls& controls_;
  InventoryBrowser* host_;
  const std::int64_t firstTicket_;
  const NumberFormat& numbers_;
  std::int64_t autoCount_ = -1;
};

}  // namespace

namespace {

// A box's value (Windows-1252) as the sentences show it: in Unicode, control characters as
// \xNN, and its first 40 characters followed by "…" where it is longer.
std::string ShownValue(std::string_view text) {
  constexpr std::size_t kMostShown = 40;
  std::string shown = ShownText(Cp1252ToUtf8(text.substr(0, kMostShown)));
  if (text.size() > kMostShown) shown += "\u2026";
  return shown;
}

// A failure of the value of one field: the control that holds it, the sentence for logs and
// tests ("FS3 (Combo21) is not a number: "x""), and the one for the operator, which begins
// with the box's name and its value (the box "is" the value).
TicketSheetError FieldError(TicketSheetError::Reason reason, std::string_view field, const std::string& what,
                            const std::string& value, std::string_view rest) {
  const std::string control(ControlOf(field));
  return TicketSheetError(reason, control, std::string(field) + " (" + control + ") " + what,
                          BoxName(field) + " is " + value + std::string(rest));
}

std::string Quoted(std::string_view text) { return "\"" + ShownValue(text) + "\""; }

}  // namespace

TicketSheetError NotANumberError(std::string_view field, const std::string& text) {
  return FieldError(TicketSheetError::Reason::NotANumber, field, "is not a number: \"" + text + "\"", Quoted(text),
                    ", which is not a number.");
}

TicketSheetError ColorOutOfRangeError(std::string_view field, const std::string& text, std::int64_t color) {
  // A colour that is a number is shown as one, without the blanks that may stand around it.
  const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  const std::string_view number = std::string_view(text).substr(first, last + 1 - first);
  return FieldError(TicketSheetError::Reason::ColorOutOfRange, field,
                    "is no colour from 0 to 15: " + std::to_string(color), ShownValue(number),
                    "; colours are 0 to " + std::to_string(kQbColorCount - 1) + ".");
}

TicketSheetError BeyondLargestPositionError(std::string_view field, const std::string& text, double twips) {
  return FieldError(TicketSheetError::Reason::NotANumber, field,
                    "places a ticket beyond the largest position: " + FormatFileNumber(twips), Quoted(text),
                    ", which places a ticket beyond the largest position.");
}

TicketSheetError FontSizeRefusedError(std::string_view field, const std::string& text, const std::string& why) {
  return FieldError(TicketSheetError::Reason::Surface, field, "is refused: " + why, Quoted(text),
                    "; font sizes are above 0 and at most " + FormatFileNumber(kLargestFontPoints) + ".");
}

TicketSheetError TooManyTicketsError() {
  const std::string most = std::to_string(kMostTicketsPerSheet);
  return TicketSheetError(TicketSheetError::Reason::TooManyTickets, "",
                          "Across and Down ask for more than " + most + " tickets",
                          "A sheet holds at most " + most + " tickets: make " + BoxName("Across") + " or " +
                              BoxName("Down") + " smaller.");
}

SheetEnd DrawTicketSheet(TicketSurface& surface, SettingsControls& controls, InventoryBrowser* host,
                         std::int64_t firstTicket, const NumberFormat& numbers) {
  return Sheet(surface, controls, host, firstTicket, numbers).Draw();
}

void CheckFontSize(double points) {
  if (!(points > 0 && points <= kLargestFontPoints)) {
    throw TicketSheetError(TicketSheetError::Reason::Surface, "",
                           "the font does not take the size " + std::to_string(points));
  }
}

}  // namespace tagwright
