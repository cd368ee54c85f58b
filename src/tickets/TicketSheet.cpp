#include "tickets/TicketSheet.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/Cp1252.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"
#include "tickets/TicketCode.h"

namespace tagwright {
namespace {

// The lines in the order in which a ticket is drawn. The font set is numbered by line, not
// by the order of drawing: the script uses set 6 and the barcode set 5.
enum class Line { Company, ItemName, Inventory, NormalPrice, SpecialPrice, Script, Barcode };

struct LineRow {
  Line line;
  int set;
};

constexpr LineRow kLines[] = {
    {Line::Company, 0},      {Line::ItemName, 1}, {Line::Inventory, 2}, {Line::NormalPrice, 3},
    {Line::SpecialPrice, 4}, {Line::Script, 6},   {Line::Barcode, 5},
};

// The lines of the lines file, in the order they are drawn below the same line: the item's value
// each shows, and the price each belongs to. The prior price, the reduction and the promotion
// belong to the special price and show on a reduced ticket only; the unit price to the price in
// force, the special one on a reduced ticket.
struct TextLineRow {
  const TextLineFields* fields;
  std::string TicketItem::*value;
  bool ofTheReduction;
};
constexpr TextLineRow kTextLines[] = {
    {&fields::PriorPrice, &TicketItem::priorPrice, true},
    {&fields::Reduction, &TicketItem::reduction, true},
    {&fields::UnitPrice, &TicketItem::unitPrice, false},
    {&fields::Promotion, &TicketItem::promotion, true},
};

// A line "below its price" takes that price's font at two thirds of its size, as the law lines
// are printed where no lines file says otherwise.
constexpr double kAsAboveScale = 2.0 / 3.0;

// The places a line may go below: first its price, then the ticket's lines in drawing order,
// named as the font table's rows name them.
constexpr int kBelowItsPrice = 0;
static_assert([] {
  for (std::size_t i = 0; i < std::size(kLines); ++i)
    if (ChoiceIndex(kBelowChoices, fieldtable::kFontLines[kLines[i].set]) != static_cast<int>(i) + 1) return false;
  return ChoiceIndex(kBelowChoices, "Its price") == kBelowItsPrice;
}());

// The 2D code's places: below the ticket's lines, or at its offsets within the ticket.
constexpr int kCodeAtLeftAndTop = ChoiceIndex(kCodePlaceChoices, "At Left and Top");
static_assert(kCodeAtLeftAndTop > 0);

// The fields of one price line; both lines share the tax words.
struct PriceFields {
  CheckField exclOn, inclOn;
  TextField prefix, excl, incl;
};
constexpr PriceFields kNormalPrice{fields::NPET, fields::NPIT, fields::NormalPP, fields::Text9, fields::Text10};
constexpr PriceFields kSpecialPrice{fields::SPET, fields::SPIT, fields::SpecialPP, fields::Text11, fields::Text12};

// A position in single precision, as the surface holds positions. One beyond that range (a
// margin or pitch of 1e308, say) has no such value, so it fails where it arises like a value
// that is no number, naming the field that put it there and its text.
bool FitsSurface(double twips) { return std::fabs(twips) <= std::numeric_limits<float>::max(); }
float Position(double twips, TextField field, const std::string& text) {
  if (FitsSurface(twips)) return static_cast<float>(twips);
  throw BeyondLargestPositionError(field, text, twips);
}

class Sheet {
 public:
  Sheet(TicketSurface& surface, SheetRun& run, std::int64_t firstTicket, const NumberFormat& numbers)
      : surface_(surface),
        run_(run),
        settings_(run.Settings()),
        items_(run.Items()),
        firstTicket_(firstTicket),
        numbers_(numbers) {}

  SheetEnd Draw() {
    surface_.PrintLine("");
    // The position is set before any text, so bad margins fail before the first row.
    surface_.SetCurrentX(Position(fields::LSM));
    surface_.SetCurrentY(Position(fields::TSM));
    autoCount_ = -1;
    const double down = Strict(fields::Down);
    // Refused before the first ticket. Across is read again for each row, but nothing changes
    // it during a sheet.
    const double rows = std::floor(down), columns = std::floor(AcrossReading(settings_));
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
                                 " of a sheet (" + whole(columns) + " across, " + whole(rows) + " down).");
    }
    std::int64_t cell = 0;
    bool first = true;
    for (std::int64_t row = 1; static_cast<double>(row) <= down; ++row) {
      const float rowTop = RowTop(row);
      surface_.SetCurrentY(rowTop);
      const double across = AcrossReading(settings_);
      for (std::int64_t col = 1; static_cast<double>(col) <= across; ++col) {
        if (++cell < firstTicket_) continue;
        const bool handedOver = AutoCountStep();
        if (ended_) {
          run_.SetLastItemComplete(true);
          return SheetEnd::NoMoreItems;
        }
        if (first || handedOver) run_.ItemTicketBegins();
        first = false;
        // Every ticket starts at the row top, however much room the one before it took.
        surface_.SetCurrentY(rowTop);
        for (const LineRow& l : kLines) {
          DrawLine(l, col);
          DrawTextLinesBelow(l, col);
        }
        DrawCode(col, rowTop);
      }
    }
    run_.SetLastItemComplete(LastItemComplete());
    return SheetEnd::Complete;
  }

 private:
  const std::string& Text(TextField f) const { return settings_.Text(f); }
  bool On(CheckField f) const { return settings_.On(f); }

  double Strict(TextField field) const { return StrictField(settings_, field, numbers_); }
  float Position(TextField field) const { return ::tagwright::Position(Strict(field), field, Text(field)); }

  // The brackets fix the order of the arithmetic, in double, then single precision as the
  // surface holds positions. A margin beyond that range is named; else the pitch put it there.
  float ColumnLeft(std::int64_t col) const { return Place(col, fields::GBC, fields::LSM); }
  float RowTop(std::int64_t row) const { return Place(row, fields::GBR, fields::TSM); }
  float Place(std::int64_t number, TextField pitchField, TextField marginField) const {
    const double pitch = Strict(pitchField);
    const double margin = Strict(marginField);
    const double twips = (static_cast<double>(number) * pitch - pitch) + margin;
    return FitsSurface(margin) ? ::tagwright::Position(twips, pitchField, Text(pitchField))
                               : ::tagwright::Position(twips, marginField, Text(marginField));
  }

  // The tickets of the current item, the auto-count text standing for a count or for the item's
  // own quantity; 0 where the text is neither, so that no step is made.
  int TicketsPerItem() const {
    const std::string& autoCount = Text(fields::AutoCount);
    if (autoCount == kItemQuantityAutoCount) return items_ != nullptr ? items_->CurrentQuantity() : 0;
    // Only a plain decimal matches, so the box's standing "No change" never does.
    if (autoCount.empty() || autoCount.size() > 6 || autoCount.find_first_not_of("0123456789") != std::string::npos ||
        (autoCount.size() > 1 && autoCount[0] == '0'))
      return -1;
    return std::stoi(autoCount);
  }
  // After a ticket, the counter stands at the current item's tickets drawn so far, less one.
  bool LastItemComplete() const {
    const int perItem = TicketsPerItem();
    return perItem > 0 && autoCount_ == perItem - 1;
  }

  // Before each ticket: the next item after the current one's tickets. Gives whether an item was
  // handed over; ended_ where the selection has none left.
  bool AutoCountStep() {
    ++autoCount_;
    const std::string& autoCount = Text(fields::AutoCount);
    if (autoCount == kItemQuantityAutoCount) {
      // After the current item's own number of tickets.
      if (items_ != nullptr && autoCount_ != items_->CurrentQuantity()) return false;
    } else if (autoCount != std::to_string(autoCount_)) {
      return false;
    }
    if (items_ == nullptr) {
      throw TicketSheetError(TicketSheetError::Reason::NoHost, "",
                             "the auto-count asks for the next item while no item list is attached");
    }
    autoCount_ = 0;
    if (!items_->Next()) {
      ended_ = true;
      return false;
    }
    run_.HandOverCurrent();
    return true;
  }

  // scale: of the size the field gives.
  void SetFont(const FontFields& font, bool withItalic, double scale = 1) {
    surface_.SetFontName(Text(font.name));
    const double points = Strict(font.size) * scale;
    try {
      surface_.SetFontSize(points);
    } catch (const TicketSheetError& e) {
      // The surface's refusal of the size: the box that holds it is named.
      if (e.reason() != TicketSheetError::Reason::Surface || !e.field().empty()) throw;
      throw FontSizeRefusedError(font.size, Text(font.size), e.what());
    }
    const std::int64_t color = RoundHalfEven(Strict(font.color));
    if (color < 0 || color >= kQbColorCount) throw ColorOutOfRangeError(font.color, Text(font.color), color);
    surface_.SetForeColor(QbColor(static_cast<int>(color)));
    surface_.SetFontBold(On(font.bold));
    if (withItalic) surface_.SetFontItalic(On(font.italic));
  }

  // A line's font is set even when the line is off, so a bad size or colour fails the sheet
  // all the same; an off line neither draws nor moves.
  void DrawLine(const LineRow& l, std::int64_t col) {
    // The barcode line leaves italic as the script line set it.
    SetFont(kFontSets[l.set], l.line != Line::Barcode);
    if (l.line == Line::NormalPrice && On(fields::Strikeout) && Reduced()) surface_.SetFontStrikethrough(true);
    surface_.SetCurrentX(ColumnLeft(col));
    switch (l.line) {
      case Line::Company:
        if (On(fields::Coy)) surface_.PrintLine(Text(fields::Company));
        break;
      case Line::ItemName:
        if (On(fields::ItemName)) surface_.PrintLine(Text(fields::Text2));
        break;
      case Line::Inventory:
        if (On(fields::StockNo)) surface_.PrintLine(Text(fields::Invent) + " " + Text(fields::Text4));
        break;
      case Line::NormalPrice:
        DrawPrice(kNormalPrice);
        // Strikethrough belongs to the normal price line alone, drawn or not.
        surface_.SetFontStrikethrough(false);
        break;
      case Line::SpecialPrice:
        if (Reduced()) DrawPrice(kSpecialPrice);
        break;
      case Line::Script:
        if (On(fields::ScriptOn)) surface_.PrintLine(Text(fields::Script));
        break;
      case Line::Barcode:
        if (On(fields::BC)) {
          const BarcodeLine& barcode = run_.Barcode();
          surface_.PrintBarcodeLine(barcode.symbology, barcode.fontText);
        }
        break;
    }
  }

  // The item whose ticket is drawn, or null standalone.
  const TicketItem* CurrentItem() const { return items_ != nullptr && !items_->Empty() ? &items_->Current() : nullptr; }
  // Standalone the settings say whether a special price is shown; with items, the item's being
  // reduced on the run's day.
  bool Reduced() const {
    const TicketItem* item = CurrentItem();
    return item == nullptr || item->reduced;
  }

  // The ticket line that a line of the lines file goes below, on the item's ticket.
  Line BelowLine(const TextLineRow& row, const TicketItem& item) const {
    const int place = ChoiceIndex(kBelowChoices, Text(row.fields->below));
    if (place > kBelowItsPrice) return kLines[place - 1].line;
    return row.ofTheReduction || item.reduced ? Line::SpecialPrice : Line::NormalPrice;
  }

  // The lines of the lines file that go below the line just drawn, each in its own font or in
  // that line's at two thirds of its size. A line whose item has no such value draws nothing,
  // not even its font.
  void DrawTextLinesBelow(const LineRow& l, std::int64_t col) {
    const TicketItem* item = CurrentItem();
    if (item == nullptr) return;
    for (const TextLineRow& row : kTextLines) {
      const std::string& value = item->*row.value;
      if (!On(row.fields->on) || value.empty() || (row.ofTheReduction && !item->reduced) ||
          BelowLine(row, *item) != l.line)
        continue;
      if (On(row.fields->asAbove)) {
        SetFont(kFontSets[l.set], true, kAsAboveScale);
      } else {
        SetFont(row.fields->font, true);
      }
      surface_.SetFontStrikethrough(false);
      surface_.SetCurrentX(ColumnLeft(col));
      const std::string& words = Text(row.fields->words);
      surface_.PrintLine(words.empty() ? value : words + " " + value);
    }
  }

  // The item's 2D code, below the ticket's lines or at its offsets from the ticket's top left.
  void DrawCode(std::int64_t col, float rowTop) {
    if (TicketCodeKindOf(Text(fields::CodeKind)) == TicketCodeKind::None) return;
    const TicketCode& code = run_.Code();
    if (!code.Drawn()) return;
    const double moduleMm = ModuleMm();
    if (ChoiceIndex(kCodePlaceChoices, Text(fields::CodePlace)) == kCodeAtLeftAndTop) {
      surface_.SetCurrentX(Offset(ColumnLeft(col), fields::CodeLeft));
      surface_.SetCurrentY(Offset(rowTop, fields::CodeTop));
    } else {
      surface_.SetCurrentX(ColumnLeft(col));
    }
    surface_.PrintMatrix(code.matrix, moduleMm);
  }
  // A place within the ticket, moved by a field's twips.
  float Offset(float from, TextField field) const {
    return ::tagwright::Position(static_cast<double>(from) + Strict(field), field, Text(field));
  }
  // The module asked for, in millimetres, with a decimal point or comma alike ("0.495", "0,495"),
  // whatever the user's separators: a fraction of a millimetre has no thousands to group.
  double ModuleMm() const {
    const std::string& text = Text(fields::CodeModule);
    std::optional<double> mm = StrictNumber(text, NumberFormat{'.', 0});
    if (!mm) mm = StrictNumber(text, NumberFormat{',', 0});
    if (!mm) throw NotANumberError(fields::CodeModule, text);
    if (!(*mm >= kLeastAskedModuleMm && *mm <= kMostAskedModuleMm))
      throw ModuleOutOfRangeError(fields::CodeModule, text);
    return *mm;
  }

  // Prefix, excl and incl price share one line and one font. The pair compares with 0 and 1
  // exactly, so a greyed box (2) matches no row: with the other box on, only the prefix is
  // drawn and the line is not ended.
  void DrawPrice(const PriceFields& p) {
    int excl = settings_.Check(p.exclOn);
    int incl = settings_.Check(p.inclOn);
    // An item's price that its list does not have is left out: a till that gives prices
    // including tax alone prints no "excl tax" without an amount.
    if (CurrentItem() != nullptr) {
      if (Text(p.excl).empty()) excl = 0;
      if (Text(p.incl).empty()) incl = 0;
    }
    if (excl != 1 && incl != 1) return;
    const std::string& prefix = Text(p.prefix);
    if (!prefix.empty()) surface_.PrintOnLine(prefix + " ");
    if (excl == 1 && incl == 0) {
      surface_.PrintLine(Text(p.excl) + " " + Text(fields::ExclTax));
    } else if (excl == 1 && incl == 1) {
      surface_.PrintOnLine(Text(p.excl) + " " + Text(fields::ExclTax) + ". ");
      surface_.PrintLine(Text(p.incl) + " " + Text(fields::InclTax));
    } else if (excl == 0 && incl == 1) {
      surface_.PrintLine(Text(p.incl) + " " + Text(fields::InclTax));
    }
  }

  TicketSurface& surface_;
  SheetRun& run_;
  const TicketSettings& settings_;
  ItemSource* items_;
  const std::int64_t firstTicket_;
  const NumberFormat& numbers_;
  std::int64_t autoCount_ = -1;
  bool ended_ = false;
};

}  // namespace

namespace {

// A box's value as the sentences show it: control characters as \xNN, and its first 40
// characters followed by "…" where it is longer.
std::string ShownValue(std::string_view text) {
  constexpr std::size_t kMostShown = 40;
  return ShownText(EchoedText(text, kMostShown));
}

// A failure of the value of one field: the control that holds it, the sentence for logs and
// tests ("FS3 (Combo21) is not a number: "x""), and the one for the operator, which begins
// with the box's name and its value (the box "is" the value).
TicketSheetError FieldError(TicketSheetError::Reason reason, TextField field, const std::string& what,
                            const std::string& value, std::string_view rest) {
  const SettingsField& f = field.Table();
  return TicketSheetError(reason, std::string(f.field),
                          std::string(f.field) + " (" + std::string(f.control) + ") " + what,
                          BoxName(f) + " is " + value + std::string(rest));
}

std::string Quoted(std::string_view text) { return "\"" + ShownValue(text) + "\""; }

}  // namespace

TicketSheetError NotANumberError(TextField field, const std::string& text) {
  return FieldError(TicketSheetError::Reason::NotANumber, field, "is not a number: \"" + text + "\"", Quoted(text),
                    ", which is not a number.");
}

TicketSheetError ColorOutOfRangeError(TextField field, const std::string& text, std::int64_t color) {
  // A colour that is a number is shown as one, without the blanks that may stand around it.
  const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  const std::string_view number = std::string_view(text).substr(first, last + 1 - first);
  return FieldError(TicketSheetError::Reason::ColorOutOfRange, field,
                    "is no colour from 0 to 15: " + std::to_string(color), ShownValue(number),
                    "; colours are 0 to " + std::to_string(kQbColorCount - 1) + ".");
}

TicketSheetError BeyondLargestPositionError(TextField field, const std::string& text, double twips) {
  return FieldError(TicketSheetError::Reason::NotANumber, field,
                    "places a ticket beyond the largest position: " + FormatFileNumber(twips), Quoted(text),
                    ", which places a ticket beyond the largest position.");
}

TicketSheetError FontSizeRefusedError(TextField field, const std::string& text, const std::string& why) {
  return FieldError(TicketSheetError::Reason::Surface, field, "is refused: " + why, Quoted(text),
                    "; font sizes are above 0 and at most " + FormatFileNumber(kLargestFontPoints) + ".");
}

TicketSheetError ModuleOutOfRangeError(TextField field, const std::string& text) {
  const std::string range = FormatFileNumber(kLeastAskedModuleMm) + " to " + FormatFileNumber(kMostAskedModuleMm);
  return FieldError(TicketSheetError::Reason::NotANumber, field, "is no module of " + range + " mm: \"" + text + "\"",
                    Quoted(text), "; modules are " + range + " mm.");
}

TicketSheetError TooManyTicketsError() {
  const std::string most = std::to_string(kMostTicketsPerSheet);
  return TicketSheetError(TicketSheetError::Reason::TooManyTickets, "",
                          "Across and Down ask for more than " + most + " tickets",
                          "A sheet holds at most " + most + " tickets: make " + BoxName(fields::Across.Table()) +
                              " or " + BoxName(fields::Down.Table()) + " smaller.");
}

double StrictField(const TicketSettings& settings, TextField field, const NumberFormat& numbers) {
  const std::string& text = settings.Text(field);
  const std::optional<double> value = StrictNumber(text, numbers);
  if (!value) throw NotANumberError(field, text);
  return *value;
}

double AcrossReading(const TicketSettings& settings) {
  const std::string& text = settings.Text(fields::Across);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return LeadingNumber(std::string_view(text).substr(i));
}

SheetEnd DrawTicketSheet(TicketSurface& surface, SheetRun& run, std::int64_t firstTicket, const NumberFormat& numbers) {
  return Sheet(surface, run, firstTicket, numbers).Draw();
}

void CheckFontSize(double points) {
  if (!(points > 0 && points <= kLargestFontPoints)) {
    throw TicketSheetError(TicketSheetError::Reason::Surface, "",
                           "the font does not take the size " + std::to_string(points));
  }
}

}  // namespace tagwright
