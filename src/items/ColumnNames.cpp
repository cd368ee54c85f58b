#include "items/ColumnNames.h"

#include <algorithm>
#include <array>

#include "common/Cp1252.h"

namespace tagwright {
namespace {

// Latin letters with accents, by code point, as the letters they are compared as.
struct Folding {
  char32_t first, last;
  const char* letters;
};
constexpr Folding kFoldings[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},    {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},    {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},    {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},    {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},    {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"},  {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"},
    {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"},  {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"},  {0x174, 0x175, "w"},
    {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

const Folding* FoldingOf(char32_t c) {
  for (const Folding& folding : kFoldings)
    if (c >= folding.first && c <= folding.last) return &folding;
  return nullptr;
}

// Marks between words that are no letters: Latin-1's signs and the general punctuation.
bool IsMark(char32_t c) { return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F); }

// The code point at the head of text and its length in bytes; a byte that starts no UTF-8
// character is one of its own, the Latin-1 letter of its number.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b = byte(0);
  const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length <= 1 || length > text.size()) return {b, 1};
  char32_t c = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {b, 1};
    c = (c << 6) | (byte(i) & 0x3F);
  }
  return {c, length};
}

// Whole headers of till exports and the field each names, compared folded.
struct HeaderWord {
  std::string_view header;
  ItemField field;
};
using F = ItemField;
constexpr HeaderWord kHeaderWords[] = {
    // The barcode.
    {"EAN", F::Barcode},
    {"EAN-13", F::Barcode},
    {"EAN-8", F::Barcode},
    {"EAN-Code", F::Barcode},
    {"EAN-Nr.", F::Barcode},
    {"EAN-Nummer", F::Barcode},
    {"EAN/UPC", F::Barcode},
    {"GTIN", F::Barcode},
    {"GTIN-13", F::Barcode},
    {"UPC", F::Barcode},
    {"UPC-A", F::Barcode},
    {"Barcode", F::Barcode},
    {"Bar code", F::Barcode},
    {"Code", F::Barcode},
    {"Scancode", F::Barcode},
    {"Strichcode", F::Barcode},
    {"Code-barres", F::Barcode},
    {"Code barre", F::Barcode},
    {"Código de barras", F::Barcode},
    {"Código barras", F::Barcode},
    {"Codice a barre", F::Barcode},
    {"Codice barre", F::Barcode},
    {"Streepjescode", F::Barcode},
    {"Kod kreskowy", F::Barcode},
    {"Kod EAN", F::Barcode},
    // The item's name.
    {"Name", F::Name},
    {"Item name", F::Name},
    {"Item", F::Name},
    {"Product", F::Name},
    {"Product name", F::Name},
    {"Description", F::Name},
    {"Item description", F::Name},
    {"Artikel", F::Name},
    {"Artikelname", F::Name},
    {"Artikelbezeichnung", F::Name},
    {"Bezeichnung", F::Name},
    {"Produkt", F::Name},
    {"Produktname", F::Name},
    {"Beschreibung", F::Name},
    {"Désignation", F::Name},
    {"Libellé", F::Name},
    {"Nom", F::Name},
    {"Nom du produit", F::Name},
    {"Produit", F::Name},
    {"Article", F::Name},
    {"Descripción", F::Name},
    {"Nombre", F::Name},
    {"Producto", F::Name},
    {"Artículo", F::Name},
    {"Descrizione", F::Name},
    {"Nome", F::Name},
    {"Prodotto", F::Name},
    {"Articolo", F::Name},
    {"Omschrijving", F::Name},
    {"Naam", F::Name},
    {"Productnaam", F::Name},
    {"Artikelomschrijving", F::Name},
    {"Nazwa", F::Name},
    {"Nazwa towaru", F::Name},
    {"Nazwa produktu", F::Name},
    {"Towar", F::Name},
    {"Opis", F::Name},
    // The stock number.
    {"SKU", F::StockNo},
    {"Art.-Nr.", F::StockNo},
    {"Artikelnummer", F::StockNo},
    {"Artikel-Nr.", F::StockNo},
    {"Item number", F::StockNo},
    {"Item no.", F::StockNo},
    {"Item code", F::StockNo},
    {"Article number", F::StockNo},
    {"Product code", F::StockNo},
    {"Product number", F::StockNo},
    {"Stock number", F::StockNo},
    {"Stock no.", F::StockNo},
    {"Inventory number", F::StockNo},
    {"Part number", F::StockNo},
    {"PLU", F::StockNo},
    {"Ref.", F::StockNo},
    {"Réf.", F::StockNo},
    {"Référence", F::StockNo},
    {"Code article", F::StockNo},
    {"Référence article", F::StockNo},
    {"Código", F::StockNo},
    {"Código de artículo", F::StockNo},
    {"Referencia", F::StockNo},
    {"Codice", F::StockNo},
    {"Codice articolo", F::StockNo},
    {"Cod. art.", F::StockNo},
    {"Artikelcode", F::StockNo},
    {"Indeks", F::StockNo},
    {"Symbol", F::StockNo},
    {"Kod towaru", F::StockNo},
    {"Numer katalogowy", F::StockNo},
    // The script printed on the ticket.
    {"Script", F::Script},
    {"Ticket text", F::Script},
    {"Label text", F::Script},
    {"Etikettentext", F::Script},
    {"Zusatztext", F::Script},
    // The symbology.
    {"Symbology", F::Symbology},
    {"Symbologie", F::Symbology},
    {"Barcode type", F::Symbology},
    {"Code type", F::Symbology},
    {"Barcodetyp", F::Symbology},
    {"Strichcodetyp", F::Symbology},
    {"Type de code", F::Symbology},
    {"Type de code-barres", F::Symbology},
    {"Tipo de código", F::Symbology},
    {"Tipo codice", F::Symbology},
    {"Tipo di codice", F::Symbology},
    {"Barcodetype", F::Symbology},
    {"Typ kodu", F::Symbology},
    {"Rodzaj kodu", F::Symbology},
    // The first and last day of the special price.
    {"Special from", F::SpecialFrom},
    {"Special price from", F::SpecialFrom},
    {"Promotion start", F::SpecialFrom},
    {"Offer from", F::SpecialFrom},
    {"Aktion von", F::SpecialFrom},
    {"Aktion ab", F::SpecialFrom},
    {"Angebot von", F::SpecialFrom},
    {"Angebot ab", F::SpecialFrom},
    {"Début promo", F::SpecialFrom},
    {"Promoción desde", F::SpecialFrom},
    {"Promozione dal", F::SpecialFrom},
    {"Actie vanaf", F::SpecialFrom},
    {"Promocja od", F::SpecialFrom},
    {"Special to", F::SpecialTo},
    {"Special until", F::SpecialTo},
    {"Special price until", F::SpecialTo},
    {"Promotion end", F::SpecialTo},
    {"Offer until", F::SpecialTo},
    {"Aktion bis", F::SpecialTo},
    {"Angebot bis", F::SpecialTo},
    {"Fin promo", F::SpecialTo},
    {"Promoción hasta", F::SpecialTo},
    {"Promozione al", F::SpecialTo},
    {"Actie tot", F::SpecialTo},
    {"Promocja do", F::SpecialTo},
    // The day the prices take effect.
    {"Valid from", F::ValidFrom},
    {"Effective from", F::ValidFrom},
    {"Effective date", F::ValidFrom},
    {"Gültig ab", F::ValidFrom},
    {"Gültig von", F::ValidFrom},
    {"Valable à partir du", F::ValidFrom},
    {"Date d'effet", F::ValidFrom},
    {"Válido desde", F::ValidFrom},
    {"Valido dal", F::ValidFrom},
    {"Geldig vanaf", F::ValidFrom},
    {"Ważny od", F::ValidFrom},
    // The pack's net quantity and its unit.
    {"Net quantity", F::NetQuantity},
    {"Net weight", F::NetQuantity},
    {"Net contents", F::NetQuantity},
    {"Contents", F::NetQuantity},
    {"Inhalt", F::NetQuantity},
    {"Füllmenge", F::NetQuantity},
    {"Nettofüllmenge", F::NetQuantity},
    {"Nettogewicht", F::NetQuantity},
    {"Contenance", F::NetQuantity},
    {"Poids net", F::NetQuantity},
    {"Contenido", F::NetQuantity},
    {"Peso neto", F::NetQuantity},
    {"Contenuto", F::NetQuantity},
    {"Peso netto", F::NetQuantity},
    {"Inhoud", F::NetQuantity},
    {"Netto inhoud", F::NetQuantity},
    {"Zawartość", F::NetQuantity},
    {"Waga netto", F::NetQuantity},
    {"Unit", F::Unit},
    {"Einheit", F::Unit},
    {"Mengeneinheit", F::Unit},
    {"Unité", F::Unit},
    {"Unidad", F::Unit},
    {"Unità", F::Unit},
    {"Eenheid", F::Unit},
    {"Jednostka", F::Unit},
    // Goods that spoil soon.
    {"Perishable", F::Perishable},
    {"Frischware", F::Perishable},
    {"Verderblich", F::Perishable},
    {"Périssable", F::Perishable},
    {"Perecedero", F::Perishable},
    {"Deperibile", F::Perishable},
    {"Bederfelijk", F::Perishable},
    // The batch, and the dates of the 2D code.
    {"Batch", F::Batch},
    {"Batch number", F::Batch},
    {"Lot", F::Batch},
    {"Lot number", F::Batch},
    {"Charge", F::Batch},
    {"Chargennummer", F::Batch},
    {"Charge-Nr.", F::Batch},
    {"Numéro de lot", F::Batch},
    {"Lote", F::Batch},
    {"Lotto", F::Batch},
    {"Partij", F::Batch},
    {"Partia", F::Batch},
    {"Expiry", F::Expiry},
    {"Expiry date", F::Expiry},
    {"Expiration date", F::Expiry},
    {"Use by", F::Expiry},
    {"Verbrauchsdatum", F::Expiry},
    {"Verfallsdatum", F::Expiry},
    {"Zu verbrauchen bis", F::Expiry},
    {"DLC", F::Expiry},
    {"Fecha de caducidad", F::Expiry},
    {"Scadenza", F::Expiry},
    {"Te gebruiken tot", F::Expiry},
    {"Termin przydatności", F::Expiry},
    {"Best before", F::BestBefore},
    {"Best before date", F::BestBefore},
    {"BBD", F::BestBefore},
    {"MHD", F::BestBefore},
    {"Mindesthaltbarkeitsdatum", F::BestBefore},
    {"Mindestens haltbar bis", F::BestBefore},
    {"DDM", F::BestBefore},
    {"DLUO", F::BestBefore},
    {"Consumir preferentemente antes del", F::BestBefore},
    {"Da consumarsi preferibilmente entro", F::BestBefore},
    {"Ten minste houdbaar tot", F::BestBefore},
    {"THT", F::BestBefore},
    {"Najlepiej spożyć przed", F::BestBefore},
    // The tickets of an item.
    {"Qty", F::Quantity},
    {"Quantity", F::Quantity},
    {"Labels", F::Quantity},
    {"Tickets", F::Quantity},
    {"Menge", F::Quantity},
    {"Anzahl", F::Quantity},
    {"Stück", F::Quantity},
    {"Stk.", F::Quantity},
    {"Stückzahl", F::Quantity},
    {"Etiketten", F::Quantity},
    {"Quantité", F::Quantity},
    {"Qté", F::Quantity},
    {"Cantidad", F::Quantity},
    {"Cant.", F::Quantity},
    {"Quantità", F::Quantity},
    {"Qtà", F::Quantity},
    {"Aantal", F::Quantity},
    {"Hoeveelheid", F::Quantity},
    {"Ilość", F::Quantity},
    {"Liczba", F::Quantity},
    {"Szt.", F::Quantity},
};

// A price's header is read word by word: a price word, and the words that make it a special
// price, one without tax, or no selling price at all (a cost, a price per kilogram).
constexpr std::string_view kPriceWords[] = {"preis",   "preise", "price",  "prices", "prix",    "precio",
                                            "precios", "prezzo", "prezzi", "prijs",  "prijzen", "cena",
                                            "ceny",    "pvp",    "vk",     "tarif"};
constexpr std::string_view kSpecialWords[] = {
    "sonder",   "aktion",     "aktions",   "angebot",    "angebots",    "special",  "spezial",    "offer",
    "sale",     "promo",      "promotion", "reduced",    "reduziert",   "oferta",   "especial",   "offerta",
    "speciale", "promozione", "actie",     "aanbieding", "aanbiedings", "promocja", "promocyjna", "promocyjny"};
constexpr std::string_view kWithoutTaxWords[] = {"netto",     "net",     "nett", "neto", "exkl",    "excl",   "exc",
                                                 "excluding", "ht",      "hors", "sin",  "senza",   "zonder", "bez",
                                                 "ohne",      "without", "ex",   "escl", "esclusa", "escluso"};
constexpr std::string_view kNoSellingPriceWords[] = {"ek",     "einkauf",  "einkaufs", "cost",    "purchase", "achat",
                                                     "compra", "acquisto", "inkoop",   "inkoops", "zakup",    "zakupu",
                                                     "grund",  "kg",       "kilo",     "liter"};
constexpr std::string_view kListSeparators = ",;\t";
// Price words long enough to be told inside a word ("Bruttopreis", "Actieprijs").
constexpr std::size_t kShortestJoinedPriceWord = 4;

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&words)[N]) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// The folded words of a header, a price word joined to another ("verkaufspreis") split off.
std::vector<std::string> PriceHeaderWords(std::string_view header) {
  std::vector<std::string> words;
  std::string word;
  const auto end = [&] {
    if (word.empty()) return;
    for (const std::string_view price : kPriceWords) {
      if (price.size() < kShortestJoinedPriceWord || word.size() <= price.size()) continue;
      if (word.ends_with(price)) words.push_back(word.substr(0, word.size() - price.size()));
      if (word.starts_with(price)) words.push_back(word.substr(price.size()));
      if (word.ends_with(price) || word.starts_with(price)) {
        words.emplace_back(price);
        word.clear();
        return;
      }
    }
    words.push_back(std::move(word));
    word.clear();
  };
  // Each piece between blanks and marks, folded as a header of its own.
  for (std::size_t at = 0; at < header.size();) {
    const std::size_t length = NextCodePoint(header.substr(at)).second;
    const std::string folded = FoldedHeader(header.substr(at, length));
    at += length;
    if (folded.empty()) {
      end();
    } else {
      word += folded;
    }
  }
  end();
  return words;
}

std::optional<ItemField> GuessPrice(std::string_view header) {
  const std::vector<std::string> words = PriceHeaderWords(header);
  const auto any = [&words](const auto& list) {
    return std::any_of(words.begin(), words.end(), [&list](const std::string& w) { return IsOneOf(w, list); });
  };
  if (!any(kPriceWords) || any(kNoSellingPriceWords)) return std::nullopt;
  const bool special = any(kSpecialWords), withoutTax = any(kWithoutTaxWords);
  if (special) return withoutTax ? ItemField::SpecialPriceExcl : ItemField::SpecialPriceIncl;
  // A shelf's price is the one the customer pays, tax included, unless the header says otherwise.
  return withoutTax ? ItemField::NormalPriceExcl : ItemField::NormalPriceIncl;
}

}  // namespace

std::string FoldedHeader(std::string_view header) {
  std::string out;
  for (std::size_t at = 0; at < header.size();) {
    const auto [c, length] = NextCodePoint(header.substr(at));
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z')
        out.push_back(static_cast<char>(c - 'A' + 'a'));
      else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        out.push_back(static_cast<char>(c));
    } else if (const Folding* folding = FoldingOf(c)) {
      out += folding->letters;
    } else if (!IsMark(c)) {
      out.append(header.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::optional<ItemField> GuessField(std::string_view header) {
  // A cell that holds the separators of item lists is a whole header line split wrongly.
  if (header.find_first_of(kListSeparators) != std::string_view::npos) return std::nullopt;
  const std::string folded = FoldedHeader(header);
  if (folded.empty()) return std::nullopt;
  for (const HeaderWord& word : kHeaderWords)
    if (FoldedHeader(word.header) == folded) return word.field;
  return GuessPrice(header);
}

const HeaderFields::Entry* HeaderFields::Find(std::string_view header) const {
  const std::string folded = FoldedHeader(header);
  if (folded.empty()) return nullptr;
  for (const Entry& entry : entries_)
    if (FoldedHeader(entry.header) == folded) return &entry;
  return nullptr;
}

void HeaderFields::Set(std::string_view header, std::optional<ItemField> field) {
  const std::string folded = FoldedHeader(header);
  if (folded.empty()) return;
  std::erase_if(entries_, [&folded](const Entry& entry) { return FoldedHeader(entry.header) == folded; });
  entries_.insert(entries_.begin(), Entry{std::string(header), field});
}

void HeaderFields::Trim(std::size_t most) {
  if (entries_.size() > most) entries_.resize(most);
}

std::vector<ColumnChoice> ChooseColumns(const std::vector<std::string>& header, const HeaderFields& told,
                                        const HeaderFields& remembered) {
  std::vector<ColumnChoice> choices(header.size());
  std::array<bool, kItemFieldCount> taken{};
  const auto give = [&taken](ColumnChoice& choice, std::optional<ItemField> field, ColumnSource source) {
    choice.source = source;
    if (field && !taken[static_cast<std::size_t>(*field)]) {
      choice.field = field;
      taken[static_cast<std::size_t>(*field)] = true;
    }
  };
  for (std::size_t i = 0; i < header.size(); ++i)
    if (const std::optional<ItemField> own = FieldOfHeader(header[i], {}))
      give(choices[i], own, ColumnSource::ListHeader);
  for (const ColumnSource source : {ColumnSource::Told, ColumnSource::Remembered, ColumnSource::Guessed}) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (choices[i].source != ColumnSource::None) continue;
      if (source == ColumnSource::Guessed) {
        if (const std::optional<ItemField> guess = GuessField(header[i])) give(choices[i], guess, source);
      } else if (const HeaderFields::Entry* entry =
                     (source == ColumnSource::Told ? told : remembered).Find(header[i])) {
        give(choices[i], entry->field, source);
      }
    }
  }
  return choices;
}

void UseColumnChoices(const std::vector<std::string>& rawHeader, const std::vector<ColumnChoice>& choices,
                      ImportOptions& options) {
  options.headerNames.clear();
  for (std::size_t i = 0; i < rawHeader.size() && i < choices.size(); ++i)
    if (choices[i].field && choices[i].source != ColumnSource::ListHeader)
      options.headerNames.emplace(rawHeader[i], *choices[i].field);
}

void RememberColumns(const std::vector<std::string>& header, const std::vector<ColumnChoice>& choices,
                     HeaderFields& remembered) {
  for (std::size_t i = 0; i < header.size() && i < choices.size(); ++i) {
    const ColumnChoice& choice = choices[i];
    if (choice.field && choice.source != ColumnSource::ListHeader) {
      remembered.Set(header[i], choice.field);
    } else if (!choice.field && choice.source == ColumnSource::Told) {
      remembered.Set(header[i], std::nullopt);
    }
  }
  remembered.Trim(kMostRememberedHeaders);
}

std::optional<std::string> ReadColumnMap(std::string_view text, HeaderFields& told) {
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.rfind('=');
    if (equals == std::string_view::npos || equals == 0) return "\"" + ShownText(pair) + "\" is no HEADER=FIELD pair";
    const std::string_view name = pair.substr(equals + 1);
    if (name.empty()) {
      told.Set(pair.substr(0, equals), std::nullopt);
      continue;
    }
    const auto known = std::find(kItemHeader.begin(), kItemHeader.end(), name);
    if (known == kItemHeader.end()) {
      std::string fields;
      for (const std::string_view field : kItemHeader) fields += (fields.empty() ? "" : ", ") + std::string(field);
      return "\"" + ShownText(name) + "\" is none of the fields " + fields;
    }
    told.Set(pair.substr(0, equals), static_cast<ItemField>(known - kItemHeader.begin()));
  }
  return std::nullopt;
}

const char* ColumnSourceWords(ColumnSource source) {
  switch (source) {
    case ColumnSource::ListHeader: return "the list's own name";
    case ColumnSource::Told: return "as told";
    case ColumnSource::Remembered: return "remembered";
    case ColumnSource::Guessed: return "guessed";
    case ColumnSource::None: return "";
  }
  return "";
}

}  // namespace tagwright
