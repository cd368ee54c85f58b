// One ticket sheet drawn on a recording surface from any values of the settings, in a run of
// its own. A TicketSheetError is the sheet's way to refuse settings; any other exception
// escaping it, a crash or a sanitizer report is a finding.
//
// Input: lines (LF-separated). The first 71 are the settings' fields in the record's order (the
// settings file's 70, then the auto-count): a text field takes its line, a check box the first
// byte of its line modulo 3 (0, 1, 2 for the digits), each with the rules it raises. Then one
// line of options: its first byte picks the user's number format, its second, when odd,
// attaches items, and its third, where there is one, makes their selection as long as it says
// (1 to 256 items), so that it can end during the sheet; its fourth, when odd, makes them
// reduced. Then the lines file's fields alike, and the items' prior price, reduction, unit price,
// promotion and GS1 element string, a line each. Missing lines and empty check lines keep the
// loaded window's values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "RecordingSurface.h"
#include "settings/TicketSettings.h"
#include "tickets/ItemSource.h"
#include "tickets/SheetRun.h"
#include "tickets/TicketSheet.h"

using namespace tagwright;

namespace {

// Number formats that locales give: the point, the grouping separator or none.
constexpr NumberFormat kFormats[] = {
    {'.', 0}, {'.', ','}, {',', '.'}, {',', 0}, {'.', '\''}, {',', '\xa0'},
};

// Items that differ only in their name and normal price excl tax, the rest as the settings
// hold them, as a till's items would each be handed over between two tickets.
class Items : public ItemSource {
 public:
  Items(const TicketSettings& settings, std::size_t size, const TicketItem& lines) : size_(size), item_(lines) {
    item_.barcode = settings.Text(fields::Text1);
    item_.stockNo = settings.Text(fields::Text4);
    item_.script = settings.Text(fields::Script);
    item_.normalPriceIncl = settings.Text(fields::Text10);
    item_.specialPriceExcl = settings.Text(fields::Text11);
    item_.specialPriceIncl = settings.Text(fields::Text12);
  }
  std::unique_ptr<ItemSource> Copy() const override { return std::make_unique<Items>(*this); }
  std::size_t Size() const override { return size_; }
  std::size_t Position() const override { return position_; }
  void Back() override {
    if (position_ > 0) --position_;
  }
  bool Next() override {
    if (position_ + 1 >= size_) return false;
    ++position_;
    return true;
  }
  const TicketItem& Current() override {
    item_.id = static_cast<std::int64_t>(position_) + 1;
    item_.name = "Item " + std::to_string(position_);
    item_.normalPriceExcl = std::to_string(position_) + ".99";
    return item_;
  }
  int CurrentQuantity() const override { return static_cast<int>(position_ % 3) + 1; }

 private:
  std::size_t size_;
  std::size_t position_ = 0;
  TicketItem item_;
};

// The recording surface, keeping only the record of the last few tickets: a full sheet's
// record, each call with the font name in it, would take gigabytes for long font names. The
// first barcode line is kept aside for drawing its bars.
class Surface : public RecordingSurface {
 public:
  void SetCurrentY(float y) override {
    if (calls.size() > kKeptCalls) calls.clear();
    RecordingSurface::SetCurrentY(y);
  }
  void PrintBarcodeLine(std::string_view symbology, std::string_view fontText) override {
    RecordingSurface::PrintBarcodeLine(symbology, fontText);
    if (!barcodeLine) barcodeLine = calls.back();
  }

  std::optional<SurfaceCall> barcodeLine;

 private:
  static constexpr std::size_t kKeptCalls = 1000;
};

// The fields from the input's lines, as far as it has them.
void ReadFields(fuzz::Input& in, std::span<const SettingsField> fields, TicketSettings& settings) {
  for (const SettingsField& f : fields) {
    if (in.Empty()) return;
    const std::string_view line = in.Piece();
    if (f.kind == FieldKind::Text) {
      settings.SetAt(f, line);
    } else if (!line.empty()) {
      settings.SetAt(f, static_cast<unsigned char>(line[0]) % 3);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  TicketSettings settings = TicketSettings::Loaded();
  const std::span<const SettingsField> record(kRecordFields);
  ReadFields(in, record.first(kSettingsFieldCount + 1), settings);
  const std::string_view options = in.Piece();
  ReadFields(in, record.subspan(kSettingsFieldCount + 1), settings);
  TicketItem lines;
  lines.reduced = options.size() > 3 && (options[3] & 1) != 0;
  for (std::string* value :
       {&lines.priorPrice, &lines.reduction, &lines.unitPrice, &lines.promotion, &lines.elementString})
    *value = std::string(in.Piece());
  const NumberFormat& numbers =
      kFormats[options.empty() ? 0 : static_cast<unsigned char>(options[0]) % std::size(kFormats)];
  const bool withItems = options.size() > 1 && (options[1] & 1) != 0;
  const std::size_t items = options.size() > 2 ? 1 + static_cast<unsigned char>(options[2]) : kMostTicketsPerSheet;

  std::unique_ptr<ItemSource> selection;
  if (withItems) {
    selection = std::make_unique<Items>(settings, items, lines);
    HandOver(selection->Current(), settings);  // attached: the first item in the settings
  }
  SheetRun run(std::move(settings), std::move(selection));
  Surface surface;
  try {
    DrawTicketSheet(surface, run, 1, numbers);
  } catch (const TicketSheetError&) {
    // The settings refused: what was drawn before stays, as on a printer.
  }
  // A surface without the barcode font draws the barcode line's bars itself; every ticket
  // of a sheet has the same barcode line.
  if (surface.barcodeLine) fuzz::DrawBars(surface.barcodeLine->symbology, surface.barcodeLine->text);
  return 0;
}
