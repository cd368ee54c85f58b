// Imports applied to a real item list file, and the exported file read back.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <deque>

#include "ItemsTestFolder.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

const std::string kShopFile =
    "stock_no;barcode;item_name;normal_price_incl;special_price_incl;quantity\r\n"
    "T1;4006381333931;Tea \xC2\xA3;1,99;;2\r\n"
    "C1;5000112637922;\"Cola, \"\"light\"\"\";0,89;0,79;\r\n"
    ";4000000000001;\"Jam\nstrawberry\";2,49;;1\r\n"
    "B1;;Bread \xE2\x82\xAC;3,10;;bad\r\n";

class ImportApplyTest : public ItemListTest {
 protected:
  void SetUp() override {
    ItemListTest::SetUp();
    path_ = Location("items");
    ASSERT_EQ(store_.Open(path_), std::nullopt);
  }

  // A plan refers to the stored items it was made against: the fixture keeps those of each.
  ImportPlan Plan(const std::string& bytes) {
    std::vector<Item>& stored = stored_.emplace_back();
    EXPECT_EQ(store_.All(stored), std::nullopt);
    ImportPlan plan;
    EXPECT_EQ(PlanImport(bytes, "shop.csv", stored, {}, plan), std::nullopt);
    return plan;
  }
  std::deque<std::vector<Item>> stored_;

  std::vector<Item> All() {
    std::vector<Item> items;
    EXPECT_EQ(store_.All(items), std::nullopt);
    return items;
  }

  std::string path_;
  ItemStore store_{Clock()};
};

// What only a file shows.
class ImportIntoAFileTest : public ImportApplyTest {};

bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!a[i].SameContent(b[i]) || a[i].id != b[i].id || a[i].changedAt != b[i].changedAt) return false;
  return true;
}

TEST_P(ImportApplyTest, ImportingTwiceChangesNothing) {
  const ImportPlan first = Plan(kShopFile);
  EXPECT_EQ(first.Summary(), "3 new, 0 changed, 0 unchanged, 1 rejected");
  ASSERT_EQ(store_.Apply(first), std::nullopt);
  const std::vector<Item> after = All();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].name, "Tea £");
  EXPECT_EQ(after[0].quantity, 2);
  EXPECT_EQ(after[1].name, "Cola, \"light\"");
  EXPECT_EQ(after[1].specialPriceIncl, "0,79");
  EXPECT_EQ(after[2].name, "Jam\nstrawberry");

  const ImportPlan second = Plan(kShopFile);
  EXPECT_EQ(second.Summary(), "0 new, 0 changed, 3 unchanged, 1 rejected");
  ASSERT_EQ(store_.Apply(second), std::nullopt);
  EXPECT_TRUE(SameItems(All(), after));

  const ImportPlan third = Plan("barcode;normal_price_incl\n4000000000001;2,59\n");
  EXPECT_EQ(third.Summary(), "0 new, 1 changed, 0 unchanged, 0 rejected");
  ASSERT_EQ(store_.Apply(third), std::nullopt);
  Item jam;
  ASSERT_EQ(store_.Get(after[2].id, jam), std::nullopt);
  EXPECT_EQ(jam.normalPriceIncl, "2,59");
  EXPECT_EQ(jam.name, "Jam\nstrawberry");
  EXPECT_GT(jam.changedAt, after[2].changedAt);
}

// An apply that fails part way, by a refusal of the database or because an item it changes
// went away after planning, leaves the list as it was (a file byte for byte).
TEST_P(ImportApplyTest, FailedApplyLeavesTheListAsItWas) {
  ASSERT_EQ(store_.Apply(Plan(kShopFile)), std::nullopt);
  if (GetParam() == ItemEngine::SQLite) {
    RunSqlAt(path_, {"CREATE TRIGGER refuse BEFORE INSERT ON items WHEN NEW.barcode = 'REFUSED'"
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"});
  } else {
    RunSqlAt(path_, {"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.barcode = 'REFUSED' THEN"
                     " RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
                     "CREATE TRIGGER refuse BEFORE INSERT ON items FOR EACH ROW EXECUTE FUNCTION refuse()"});
  }

  const ImportPlan refused = Plan("barcode,item_name\n4006381333931,Green tea\n1,New one\nREFUSED,Never\n2,Another\n");
  EXPECT_EQ(refused.Summary(), "3 new, 1 changed, 0 unchanged, 0 rejected");
  const ImportPlan stale = Plan("stock_no,item_name\nT1,Black tea\nC1,Cola zero\nZ9,Zest\n");
  Item cola;
  ASSERT_EQ(store_.Delete(All()[1].id, cola), std::nullopt);

  const bool file = GetParam() == ItemEngine::SQLite;
  std::string before;
  if (file) {
    store_.Close();  // everything into the file itself, the write-ahead log taken away
    before = dir_.Read(path_);
    ASSERT_FALSE(std::filesystem::exists(path_ + "-wal"));
    ASSERT_EQ(store_.Open(path_), std::nullopt);
  }
  const std::vector<Item> items = All();

  const std::pair<const ImportPlan*, std::string> cases[] = {
      {&refused, "refused by the test"},
      {&stale,
       "line 3 changes an item that was changed or removed since the import was planned: plan the import again"},
  };
  for (const auto& [plan, text] : cases) {
    const MaybeProblem problem = store_.Apply(*plan);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->reason, Problem::Reason::Database);
    EXPECT_NE(problem->text.find(text), std::string::npos) << problem->text;
    EXPECT_TRUE(SameItems(All(), items));
  }
  if (file) {
    store_.Close();
    EXPECT_EQ(dir_.Read(path_), before);
  }
}

// A file of 50 MB: 50,000 items with a long script each, the last line too long. Every other line
// is stored; the same file with a line the database refuses at its very end stores nothing.
TEST_P(ImportIntoAFileTest, AFiftyMegabyteFile) {
  const std::string script(1000, 'x');
  std::string file = "stock_no,barcode,item_name,script\n";
  file.reserve(51'000'000);
  for (int i = 0; i < 50'000; ++i)
    file += "S" + std::to_string(i) + "," + std::to_string(4'000'000'000'000LL + i) + ",Item " + std::to_string(i) +
            "," + script + "\n";
  file += "S-last,1,Last,script,extra\n";
  ASSERT_GE(file.size(), 50'000'000u);

  const ImportPlan plan = Plan(file);
  EXPECT_EQ(plan.Summary(), "50000 new, 0 changed, 0 unchanged, 1 rejected");
  EXPECT_EQ(plan.lines.back().reason, "has 5 fields where the header has 4");
  ASSERT_EQ(store_.Apply(plan), std::nullopt);
  std::int64_t count = 0;
  ASSERT_EQ(store_.Count(count), std::nullopt);
  EXPECT_EQ(count, 50'000);
  Item last;
  ASSERT_EQ(store_.Get(All().back().id, last), std::nullopt);
  EXPECT_EQ(last.script, script);

  ItemStore fresh(Clock());
  ASSERT_EQ(fresh.Open(dir_.Path("fresh.sqlite")), std::nullopt);
  ImportPlan refused;
  file.replace(file.rfind("S-last"), std::string::npos, "S-refused,1,Last,script\n");
  ASSERT_EQ(PlanImport(file, "big.csv", {}, {}, refused), std::nullopt);
  EXPECT_EQ(refused.Summary(), "50001 new, 0 changed, 0 unchanged, 0 rejected");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "refuser");
    db.setDatabaseName(QString::fromStdString(dir_.Path("fresh.sqlite")));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec("CREATE TRIGGER refuse BEFORE INSERT ON items WHEN NEW.stock_no = 'S-refused'"
               " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"))
        << q.lastError().text().toStdString();
  }
  QSqlDatabase::removeDatabase("refuser");
  ASSERT_TRUE(fresh.Apply(refused));
  ASSERT_EQ(fresh.Count(count), std::nullopt);
  EXPECT_EQ(count, 0);
}

TEST_P(ImportApplyTest, ExportedFileImportsBackAsItWas) {
  ASSERT_EQ(store_.Apply(Plan(kShopFile)), std::nullopt);
  Item full = FullItem();
  full.barcode = "96385074";
  full.symbology = "EAN-8";
  full.script = "two\r\nlines";
  full.specialPriceExcl = " 0,90 ";
  ASSERT_EQ(store_.Add(full), std::nullopt);
  // The same barcode on items of their own stock numbers, and on one without: the window
  // stores them, so the file must bring every one of them back.
  for (const char* stockNo : {"M1", "M2", ""}) {
    Item mug;
    mug.barcode = "4000000000002";
    mug.name = std::string("Mug ") + stockNo;
    mug.stockNo = stockNo;
    ASSERT_EQ(store_.Add(mug), std::nullopt);
  }
  // Cells a spreadsheet would take for formulas are exported behind an apostrophe, and come back
  // as they were; so does a text that itself begins with one.
  for (const char* name : {"=HYPERLINK(\"http://x\";\"y\")", "+1", "@SUM(A1)", "-5 %", "'quoted", "''twice", "'"}) {
    Item formula;
    formula.name = name;
    formula.stockNo = std::string("F") + name;
    ASSERT_EQ(store_.Add(formula), std::nullopt) << name;
  }
  const std::vector<Item> items = All();

  const std::string file = dir_.Path("export.csv");
  ASSERT_EQ(ExportItems(items, file), std::nullopt);
  const std::string bytes = dir_.Read(file);
  EXPECT_EQ(bytes.substr(0, bytes.find('\r')),
            "barcode,item_name,stock_no,script,normal_price_excl,normal_price_incl,special_price_excl,"
            "special_price_incl,symbology,quantity,special_from,special_to,net_quantity,unit,perishable,batch,expiry,"
            "best_before,valid_from");
  EXPECT_NE(bytes.find("Caf\xC3\xA9 \xE2\x82\xAC \xC2\xA3"), std::string::npos);
  for (const char* guarded : {",\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\",", ",'+1,", ",'@SUM(A1),", ",'-5 %,",
                              ",''quoted,", ",'''twice,", ",'',"})
    EXPECT_NE(bytes.find(guarded), std::string::npos) << guarded;

  ItemStore fresh(Clock());
  ASSERT_EQ(fresh.Open(Location("fresh")), std::nullopt);
  ImportPlan plan;
  ASSERT_EQ(PlanImportFile(file, {}, {}, plan), std::nullopt);
  EXPECT_EQ(plan.Summary(), "14 new, 0 changed, 0 unchanged, 0 rejected");
  ASSERT_EQ(fresh.Apply(plan), std::nullopt);
  std::vector<Item> back;
  ASSERT_EQ(fresh.All(back), std::nullopt);
  ASSERT_EQ(back.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(back[i].SameContent(items[i])) << i;

  // And into the list it came from: nothing to do.
  ASSERT_EQ(PlanImportFile(file, items, {}, plan), std::nullopt);
  EXPECT_EQ(plan.Summary(), "0 new, 0 changed, 14 unchanged, 0 rejected");
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportApplyTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);
INSTANTIATE_TEST_SUITE_P(File, ImportIntoAFileTest, ::testing::Values(ItemEngine::SQLite), EngineName);

}  // namespace
}  // namespace tagwright
