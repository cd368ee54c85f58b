// The columns of a till's list that the list's own header does not name: the header words
// guessed in seven languages, what the operator told and what earlier imports chose, and the
// choices kept in the configuration.
#include <QSettings>

#include "ItemsTestFolder.h"
#include "items/ColumnNames.h"
#include "items/ConfigurationFile.h"
#include "items/HeaderMemoryFile.h"

namespace tagwright {
namespace {

using F = ItemField;

TEST(ColumnNames, HeadersAreFoldedWithoutCaseAccentsBlanksOrPunctuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"Art.-Nr.", "artnr"},
      {"  Désignation ", "designation"},
      {"ILOŚĆ", "ilosc"},
      {"Straße", "strasse"},
      {"Prix (TTC)", "prixttc"},
      {"Qté", "qte"},
      {"N° 7 – à", "n7a"},
      {"Цена", "Цена"},
      {"", ""},
      {"\xC4pfel", "apfel"},  // a byte that is no UTF-8 counts as the Latin-1 letter it is
  };
  for (const auto& [header, folded] : cases) EXPECT_EQ(FoldedHeader(header), folded) << header;
}

TEST(ColumnNames, CommonHeaderWordsOfTillsAreGuessed) {
  const std::pair<const char*, std::optional<ItemField>> cases[] = {
      // English
      {"EAN", F::Barcode},
      {"GTIN", F::Barcode},
      {"Barcode", F::Barcode},
      {"Code", F::Barcode},
      {"Item name", F::Name},
      {"Description", F::Name},
      {"SKU", F::StockNo},
      {"Price", F::NormalPriceIncl},
      {"Price excl. VAT", F::NormalPriceExcl},
      {"Net price", F::NormalPriceExcl},
      {"Special price", F::SpecialPriceIncl},
      {"Sale price ex tax", F::SpecialPriceExcl},
      {"Qty", F::Quantity},
      {"Barcode type", F::Symbology},
      {"Cost price", std::nullopt},
      {"Valid from", F::ValidFrom},
      {"Net weight", F::NetQuantity},
      {"Best before", F::BestBefore},
      {"Lot number", F::Batch},
      // German
      {"Strichcode", F::Barcode},
      {"Artikel", F::Name},
      {"Bezeichnung", F::Name},
      {"Art.-Nr.", F::StockNo},
      {"Artikelnummer", F::StockNo},
      {"Preis", F::NormalPriceIncl},
      {"Preis brutto", F::NormalPriceIncl},
      {"Preis netto", F::NormalPriceExcl},
      {"Preis ohne MwSt.", F::NormalPriceExcl},
      {"VK-Preis", F::NormalPriceIncl},
      {"Verkaufspreis", F::NormalPriceIncl},
      {"Nettopreis", F::NormalPriceExcl},
      {"Sonderpreis", F::SpecialPriceIncl},
      {"Aktionspreis netto", F::SpecialPriceExcl},
      {"EK-Preis", std::nullopt},
      {"Einkaufspreis", std::nullopt},
      {"Grundpreis", std::nullopt},
      {"Menge", F::Quantity},
      {"Anzahl", F::Quantity},
      {"Stück", F::Quantity},
      {"Gültig ab", F::ValidFrom},
      {"Aktion von", F::SpecialFrom},
      {"Aktion bis", F::SpecialTo},
      {"Nettofüllmenge", F::NetQuantity},
      {"Einheit", F::Unit},
      {"Frischware", F::Perishable},
      {"MHD", F::BestBefore},
      {"Verbrauchsdatum", F::Expiry},
      {"Charge", F::Batch},
      // French
      {"Code-barres", F::Barcode},
      {"Désignation", F::Name},
      {"Libellé", F::Name},
      {"Réf.", F::StockNo},
      {"Référence", F::StockNo},
      {"Prix TTC", F::NormalPriceIncl},
      {"Prix HT", F::NormalPriceExcl},
      {"Prix promo TTC", F::SpecialPriceIncl},
      {"Prix d'achat HT", std::nullopt},
      {"Quantité", F::Quantity},
      {"Qté", F::Quantity},
      // Spanish
      {"Código de barras", F::Barcode},
      {"Descripción", F::Name},
      {"Código", F::StockNo},
      {"Precio", F::NormalPriceIncl},
      {"Precio sin IVA", F::NormalPriceExcl},
      {"Precio oferta", F::SpecialPriceIncl},
      {"Cantidad", F::Quantity},
      // Italian
      {"Codice a barre", F::Barcode},
      {"Descrizione", F::Name},
      {"Codice", F::StockNo},
      {"Prezzo", F::NormalPriceIncl},
      {"Prezzo IVA esclusa", F::NormalPriceExcl},
      {"Prezzo offerta", F::SpecialPriceIncl},
      {"Quantità", F::Quantity},
      // Dutch
      {"Streepjescode", F::Barcode},
      {"Omschrijving", F::Name},
      {"Prijs", F::NormalPriceIncl},
      {"Prijs excl. BTW", F::NormalPriceExcl},
      {"Actieprijs", F::SpecialPriceIncl},
      {"Aantal", F::Quantity},
      // Polish
      {"Kod kreskowy", F::Barcode},
      {"Nazwa", F::Name},
      {"Indeks", F::StockNo},
      {"Cena", F::NormalPriceIncl},
      {"Cena brutto", F::NormalPriceIncl},
      {"Cena netto", F::NormalPriceExcl},
      {"Cena promocyjna", F::SpecialPriceIncl},
      {"Ilość", F::Quantity},
      // Written as tills write them.
      {"  ean ", F::Barcode},
      {"E.A.N.", F::Barcode},
      {"ART NR", F::StockNo},
      {"ILOSC", F::Quantity},
      {"PreisBrutto", F::NormalPriceIncl},
      {"prix  ttc", F::NormalPriceIncl},
      {"DESIGNATION", F::Name},
      // Words of no field.
      {"Farbe", std::nullopt},
      {"Regal", std::nullopt},
      {"Internet", std::nullopt},
      {"", std::nullopt},
      {"---", std::nullopt},
      {"EAN;Bezeichnung;Preis", std::nullopt},
  };
  for (const auto& [header, field] : cases) EXPECT_EQ(GuessField(header), field) << header;
}

TEST(ColumnNames, TheListsOwnNamesComeFirstThenWhatWasToldRememberedAndGuessed) {
  const std::vector<std::string> header = {"EAN", "barcode", "Preis", "Bezeichnung", "Menge", "Farbe", "Artikel"};
  HeaderFields told, remembered;
  told.Set("menge", std::nullopt);  // folded alike
  remembered.Set("PREIS", F::NormalPriceExcl);
  remembered.Set("Bezeichnung", F::Script);
  remembered.Set("Menge", F::Quantity);  // told beats it
  const std::vector<ColumnChoice> choices = ChooseColumns(header, told, remembered);
  const std::vector<std::pair<std::optional<ItemField>, ColumnSource>> expected = {
      {std::nullopt, ColumnSource::Guessed},  // the list's own barcode column has the field
      {F::Barcode, ColumnSource::ListHeader}, {F::NormalPriceExcl, ColumnSource::Remembered},
      {F::Script, ColumnSource::Remembered},  {std::nullopt, ColumnSource::Told},
      {std::nullopt, ColumnSource::None},     {F::Name, ColumnSource::Guessed},
  };
  ASSERT_EQ(choices.size(), expected.size());
  for (std::size_t i = 0; i < choices.size(); ++i) {
    EXPECT_EQ(choices[i].field, expected[i].first) << header[i];
    EXPECT_EQ(choices[i].source, expected[i].second) << header[i];
  }

  // The planner takes the choices by the file's own bytes.
  std::vector<std::string> raw = header;
  raw[3] = "Bezeichnung";
  ImportOptions options;
  UseColumnChoices(raw, choices, options);
  EXPECT_EQ(options.headerNames, (std::map<std::string, ItemField>{
                                     {"Preis", F::NormalPriceExcl}, {"Bezeichnung", F::Script}, {"Artikel", F::Name}}));
  ImportPlan plan;
  ASSERT_EQ(PlanImport("EAN,barcode,Preis,Bezeichnung,Menge,Farbe,Artikel\n1,2,3,4,5,6,7\n", "f", {}, options, plan),
            std::nullopt);
  EXPECT_EQ(plan.ignoredColumns, (std::vector<std::string>{"EAN", "Menge", "Farbe"}));
  const Item& item = plan.lines[0].Shown();
  EXPECT_EQ(item.barcode + item.normalPriceExcl + item.script + item.name, "2347");

  // Kept for next time: what was told and what was guessed; the list's own names need nothing.
  RememberColumns(header, choices, remembered);
  std::vector<std::pair<std::string, std::optional<ItemField>>> kept;
  for (const HeaderFields::Entry& entry : remembered.Entries()) kept.emplace_back(entry.header, entry.field);
  EXPECT_EQ(
      kept,
      (std::vector<std::pair<std::string, std::optional<ItemField>>>{
          {"Artikel", F::Name}, {"Menge", std::nullopt}, {"Bezeichnung", F::Script}, {"Preis", F::NormalPriceExcl}}));
}

TEST(ColumnNames, AColumnMapOfTheCommandLine) {
  HeaderFields told;
  EXPECT_EQ(ReadColumnMap("EAN=barcode,Preis=normal_price_incl,Farbe=,a=b=quantity,", told), std::nullopt);
  std::vector<std::pair<std::string, std::optional<ItemField>>> read;
  for (const HeaderFields::Entry& entry : told.Entries()) read.emplace_back(entry.header, entry.field);
  EXPECT_EQ(read,
            (std::vector<std::pair<std::string, std::optional<ItemField>>>{
                {"a=b", F::Quantity}, {"Farbe", std::nullopt}, {"Preis", F::NormalPriceIncl}, {"EAN", F::Barcode}}));
  const std::pair<const char*, const char*> wrong[] = {
      {"EAN", "\"EAN\" is no HEADER=FIELD pair"},
      {"=barcode", "\"=barcode\" is no HEADER=FIELD pair"},
      {"EAN=price",
       "\"price\" is none of the fields barcode, item_name, stock_no, script, normal_price_excl, "
       "normal_price_incl, special_price_excl, special_price_incl, symbology, quantity, special_from, special_to, "
       "net_quantity, unit, perishable, batch, expiry, best_before, valid_from"},
  };
  for (const auto& [text, why] : wrong) EXPECT_EQ(ReadColumnMap(text, told), why) << text;
}

class RememberedColumnsTest : public ItemsTest {};

// The choices outlive the program in Tagwright.conf, latest first, as many as it keeps.
TEST_F(RememberedColumnsTest, TheConfigurationKeepsTheChoices) {
  EXPECT_TRUE(RememberedColumns().Empty());
  HeaderFields remembered;
  remembered.Set("Preis", F::NormalPriceIncl);
  remembered.Set("Désignation", F::Name);
  remembered.Set("Farbe", std::nullopt);
  KeepRememberedColumns(remembered);
  EXPECT_EQ(ConfigurationFile().toStdString(), dir_.Path("config/Tagwright/Tagwright.conf"));
  const HeaderFields back = RememberedColumns();
  ASSERT_EQ(back.Entries().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Entries()[i].header, remembered.Entries()[i].header);
    EXPECT_EQ(back.Entries()[i].field, remembered.Entries()[i].field);
  }
  // A field name the program does not know (written by hand) is passed over.
  {
    QSettings file(ConfigurationFile(), QSettings::IniFormat);
    file.beginWriteArray(QStringLiteral("ImportColumns"), 3);
    file.setArrayIndex(0);
    file.setValue(QStringLiteral("field"), QStringLiteral("price"));
    file.endArray();
  }
  EXPECT_EQ(RememberedColumns().Entries().size(), 2u);

  for (std::size_t i = 0; i < kMostRememberedHeaders + 10; ++i)
    remembered.Set("Column " + std::to_string(i), F::Script);
  remembered.Trim(kMostRememberedHeaders);
  KeepRememberedColumns(remembered);
  const HeaderFields many = RememberedColumns();
  ASSERT_EQ(many.Entries().size(), kMostRememberedHeaders);
  EXPECT_EQ(many.Entries().front().header, "Column " + std::to_string(kMostRememberedHeaders + 9));
}

}  // namespace
}  // namespace tagwright
