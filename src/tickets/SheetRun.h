#pragma once
// One run of sheets (a Preview, a Print, a render): its own copy of the settings and of the
// item cursor, which the sheets step and fill, so that the run changes nothing the operator did
// not ask for; and what the run met on its way, for the caller to say once the run is over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gs1/DigitalLink.h"
#include "settings/TicketSettings.h"
#include "tickets/ItemSource.h"
#include "tickets/TicketBarcode.h"
#include "tickets/TicketCode.h"

namespace tagwright {

class SheetRun {
 public:
  // items: the cursor the run steps (its own copy), or none in standalone use. The settings'
  // item fields hold the cursor's current item already, as the window shows it.
  explicit SheetRun(TicketSettings settings, std::unique_ptr<ItemSource> items = nullptr);

  TicketSettings& Settings() { return settings_; }
  const TicketSettings& Settings() const { return settings_; }
  ItemSource* Items() { return items_.get(); }
  const ItemSource* Items() const { return items_.get(); }

  // The barcode line of the settings as they stand, encoded once for each barcode; an empty
  // barcode text gives an empty line.
  const BarcodeLine& Barcode();

  // The current item's 2D code as the settings' CodeKind asks for it, made once for each item;
  // nothing in standalone use, where no item gives GS1 data.
  const TicketCode& Code();
  // The web address a GS1 Digital Link starts with: the shop's own, from the configuration,
  // or GS1's resolver.
  void SetLinkDomain(std::string domain) { linkDomain_ = std::move(domain); }
  const std::string& LinkDomain() const { return linkDomain_; }

  // The auto-count step found the next item: hands it over into the settings.
  void HandOverCurrent();
  // The first ticket of a sheet, or of a newly handed-over item: notes the current item as
  // drawn, or as refused where its barcode cannot be printed.
  void ItemTicketBegins();

  // Typing errors of the barcodes encoded since the last call.
  int TakeTypingErrors() { return std::exchange(typingErrors_, 0); }
  // The items whose tickets were drawn since the last call, each once, in the order first drawn.
  std::vector<std::int64_t> TakeItemsDrawn();
  // The items whose barcode could not be printed, each once with why: "Item 12 (stock number
  // P-100): EAN-13 refuses the barcode "ABC": Incorrect number of digits".
  std::vector<std::string> TakeRefused();

  // Where the last sheet ended within its last item's tickets: all of them drawn (the next run
  // starts with the next item), or not.
  bool LastItemComplete() const { return lastItemComplete_; }
  void SetLastItemComplete(bool complete) { lastItemComplete_ = complete; }

 private:
  TicketSettings settings_;
  std::unique_ptr<ItemSource> items_;
  std::optional<BarcodeLine> barcode_;
  // The inputs the barcode was encoded from.
  std::string barcodeText_, barcodeSymbology_;
  int barcodeCheck_ = -1;
  std::optional<TicketCode> code_;
  // The inputs the code was made from.
  std::string codeData_, codeKind_, codeDomain_;
  std::string linkDomain_{gs1::kDefaultLinkDomain};
  int typingErrors_ = 0;
  std::vector<std::int64_t> drawn_;
  std::unordered_set<std::int64_t> drawnSet_;
  std::vector<std::string> refused_;
  std::unordered_set<std::int64_t> refusedSet_;
  bool lastItemComplete_ = false;
};

}  // namespace tagwright
