#pragma once
// Which item field each column of a till's list fills, where its header is not the list's own
// (kItemHeader): what the operator told this time, else what was chosen for the same header
// before, else a guess from the header words of till exports in English, German, French,
// Spanish, Italian, Dutch and Polish. Headers are compared folded: without case, accents,
// blanks or punctuation ("Art.-Nr." is "artnr", "Désignation" is "designation"). Texts are
// UTF-8, as the operator reads the header. No Qt: the configuration that keeps the choices is
// HeaderMemoryFile.h.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/ItemImport.h"

namespace tagwright {

// A header as headers are compared: letters without accents in lower case, and digits; every
// blank and punctuation mark left out. Letters beyond Latin stay, in lower case where ASCII.
std::string FoldedHeader(std::string_view header);

// The field a till's header word names, where a common one does ("EAN", "Bezeichnung",
// "Prix TTC", "Cena netto", "Ilość", "Gültig ab", "MHD", "Charge"); none otherwise, and none for a header that holds a
// comma, a semicolon or a tab (a header line split at the wrong separator).
std::optional<ItemField> GuessField(std::string_view header);

// Header names and the field each stands for, or none where the column is left out; the latest
// first. Set replaces the entry of the same folded header.
class HeaderFields {
 public:
  struct Entry {
    std::string header;  // as it was given
    std::optional<ItemField> field;
  };

  // The entry for the header, or null.
  const Entry* Find(std::string_view header) const;
  void Set(std::string_view header, std::optional<ItemField> field);
  // Keeps the latest `most` entries.
  void Trim(std::size_t most);
  const std::vector<Entry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

// The headers one configuration keeps at most: a shop's tills, and a few more.
inline constexpr std::size_t kMostRememberedHeaders = 500;

// How a column came by its field.
enum class ColumnSource {
  ListHeader,  // its header is one of the list's own
  Told,        // the operator said so this time (--map, the dialog's box)
  Remembered,  // chosen for the same header before
  Guessed,     // a common header word
  None,        // nothing names it
};

struct ColumnChoice {
  std::optional<ItemField> field;  // none: the column is left out
  ColumnSource source = ColumnSource::None;
};

// Each column's field. A field goes to one column: the list's own names first, then what was
// told, what was remembered and what is guessed, each from left to right; a column whose field
// an earlier one has is left out.
std::vector<ColumnChoice> ChooseColumns(const std::vector<std::string>& header, const HeaderFields& told,
                                        const HeaderFields& remembered);

// The choices as the planner takes them: header names of the file's own bytes (raw) to their
// fields, in options.headerNames.
void UseColumnChoices(const std::vector<std::string>& rawHeader, const std::vector<ColumnChoice>& choices,
                      ImportOptions& options);

// What an import that went ahead keeps for next time: each column that is not the list's own,
// at the field it filled; a column the operator left out as left out.
void RememberColumns(const std::vector<std::string>& header, const std::vector<ColumnChoice>& choices,
                     HeaderFields& remembered);

// "EAN=barcode,Preis=normal_price_incl": header names in the file's own words and field names
// of the list's own header; nothing after "=" leaves the column out. Gives why where the text is
// no such list.
std::optional<std::string> ReadColumnMap(std::string_view text, HeaderFields& told);

// The words of how a column came by its field, for the operator: "guessed", "remembered".
const char* ColumnSourceWords(ColumnSource source);

}  // namespace tagwright
