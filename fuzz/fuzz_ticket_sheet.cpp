// One ticket sheet drawn on a recording surface from any values of the window's controls.
// A TicketSheetError is the sheet's way to refuse settings; any other exception escaping it,
// a crash or a sanitizer report is a finding.
//
// Input: lines (LF-separated). The first 70 are the settings file's fields in file order: a
// text field takes its line, a check box the first byte of its line modulo 3 (0, 1, 2 for the
// digits). Then the barcode line's font text ("required") and the tickets-per-item box
// ("Combo27"). Then one line of options: its first byte picks the user's number format, its
// second, when odd, attaches an inventory host. Missing lines and empty check lines keep the
// loaded window's values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "tickets/HeldControls.h"
#include "RecordingSurface.h"
#include "tickets/TicketSheet.h"

using namespace tagwright;

namespace {

// Number formats that locales give: the point, the grouping separator or none.
constexpr NumberFormat kFormats[] = {
    {'.', 0}, {'.', ','}, {',', '.'}, {',', 0}, {'.', '\''}, {',', '\xa0'},
};

// A host that steps to the next item and writes it into the item boxes, as the host
// application does between two tickets.
class Host : public InventoryBrowser {
 public:
  explicit Host(SettingsControls& controls) : controls_(controls) {}
  void Cmd8Click() override {}
  void Cmd9Click() override {}
  void PreCmd9Click() override { ++item_; }
  void PreCmd18Click() override {
    controls_.SetText("Text2", "Item " + std::to_string(item_));
    controls_.SetText("Text9", std::to_string(item_) + ".99");
  }

 private:
  SettingsControls& controls_;
  int item_ = 0;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  HeldControls controls;
  for (const SettingsField& f : SettingsFields()) {
    if (in.Empty()) break;
    const std::string_view line = in.Piece();
    if (f.kind == FieldKind::Text) {
      controls.SetText(f.control, line);
    } else if (!line.empty()) {
      controls.SetCheck(f.control, static_cast<unsigned char>(line[0]) % 3);
    }
  }
  for (const std::string_view control : {kBarcodeOutControl, kAutoCountControl}) {
    if (!in.Empty()) controls.SetText(control, in.Piece());
  }
  const std::string_view options = in.Piece();
  const NumberFormat& numbers =
      kFormats[options.empty() ? 0 : static_cast<unsigned char>(options[0]) % std::size(kFormats)];
  Host host(controls);
  const bool withHost = options.size() > 1 && (options[1] & 1) != 0;

  Surface surface;
  try {
    DrawTicketSheet(surface, controls, withHost ? &host : nullptr, 1, numbers);
  } catch (const TicketSheetError&) {
    // The settings refused: what was drawn before stays, as on a printer.
  }
  // A surface without the barcode font draws the barcode line's bars itself; every ticket
  // of a sheet has the same barcode line.
  if (surface.barcodeLine) fuzz::DrawBars(surface.barcodeLine->symbology, surface.barcodeLine->text);
  return 0;
}
