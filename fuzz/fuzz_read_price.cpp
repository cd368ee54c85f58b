// Prices as anything a till or a typist may send: reading never fails but with a sentence, and
// an amount read, written back in its own form and read again, is the same amount.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "money/MoneyReading.h"
#include "money/MoneyWriting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tagwright;
  // The first byte: the decimal separator the shop is known to use, if any; the rest the price.
  if (size == 0) return 0;
  const char known = data[0] % 3 == 0 ? 0 : data[0] % 3 == 1 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::optional<WrittenAmount> read;
  if (const MaybeProblem problem = ReadAmount(text, read, known)) {
    fuzz::Require(!read && problem->reason == Problem::Reason::Price && !problem->text.empty(),
                  "a refusal reads nothing and says why");
    return 0;
  }
  if (!read) return 0;
  const std::string written = WriteAmount(read->amount, read->form);
  std::optional<WrittenAmount> again;
  // Read back as a shop that writes so: with the decimal separator its form implies, else the
  // known one.
  const char implied = ImpliedDecimalSeparator(read->form.number);
  const char separator = implied != 0 ? implied : known;
  fuzz::Require(!ReadAmount(written, again, separator), "what is written reads back");
  fuzz::Require(again && again->amount == read->amount, "what is written reads back as the same amount");
  fuzz::Require(again->form.currencyCode == read->form.currencyCode && again->form.minorUnits == read->form.minorUnits,
                "what is written reads back in the same currency");
  return 0;
}
