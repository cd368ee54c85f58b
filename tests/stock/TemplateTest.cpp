// The user's own template files: read from the user's folders, files that cannot be used left
// out with a message, and the user's stock written so that it is read back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "StockTestHome.h"
#include "stock/Grid.h"
#include "stock/Templates.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

Length L(const char* text) { return ParseLength(text).value(); }

void ExpectSameGeometry(const Product& got, const Product& want) {
  EXPECT_EQ(got.paper.id, want.paper.id);
  EXPECT_EQ(got.paper.width, want.paper.width);
  EXPECT_EQ(got.paper.height, want.paper.height);
  EXPECT_EQ(got.shape, want.shape);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.radius, want.radius);
  EXPECT_EQ(got.hole, want.hole);
  ASSERT_EQ(got.layouts.size(), want.layouts.size());
  for (std::size_t i = 0; i < got.layouts.size(); ++i) {
    EXPECT_EQ(got.layouts[i].nx, want.layouts[i].nx);
    EXPECT_EQ(got.layouts[i].ny, want.layouts[i].ny);
    EXPECT_EQ(got.layouts[i].x0, want.layouts[i].x0);
    EXPECT_EQ(got.layouts[i].y0, want.layouts[i].y0);
    EXPECT_EQ(got.layouts[i].dx, want.layouts[i].dx);
    EXPECT_EQ(got.layouts[i].dy, want.layouts[i].dy);
  }
}

bool AnyHolds(const std::vector<std::string>& messages, const std::string& a, const std::string& b = "") {
  return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
    return m.find(a) != std::string::npos && m.find(b) != std::string::npos;
  });
}

using UserTemplates = StockTestHome;

TEST_F(UserTemplates, ReadFromBothFoldersInTheirUnits) {
  // The format's namespace, as some of glabels-data's own files declare it.
  home_.Write(TemplateFolder() / "shop.template", R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Shop" part="Shelf-40" size="A4" description="Shelf edge strips">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="40mm" round="1.5 mm">
      <Markup-margin size="2mm"/>
      <Layout nx="3" ny="7" x0="0" y0="8.5mm" dx="70mm" dy="40mm"/>
      <Layout nx="1" ny="1" x0="1cm" y0="2in" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="L7160-shop" equiv="L7160"/>
</Glabels-templates>
)");
  home_.Write(".glabels/dots.template", R"(<Glabels-templates>
  <Template brand="Shop" part="Dot 20" size="Other" width="25mm" height="3in" _description="Price dots">
    <Label-round id="0" radius="10mm"><Layout nx="1" ny="3" x0="2.5mm" y0="3pc" dx="0" dy="24mm"/></Label-round>
  </Template>
</Glabels-templates>
)");
  home_.Write(TemplateFolder() / "notes.xml", "<Glabels-templates/>");  // not a .template file
  fs::create_directories(TemplateFolder() / "folder.template");

  StockCatalogue catalogue = CommittedCatalogue();
  const std::size_t before = catalogue.Products().size();
  const std::vector<std::string> messages = LoadUserTemplates(catalogue);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(catalogue.Products().size(), before + 3);

  const Product* shelf = catalogue.Find("Shop", "Shelf-40");
  ASSERT_NE(shelf, nullptr);
  Product want;
  want.paper = {"A4", L("210mm"), L("297mm")};
  want.width = L("70mm");
  want.height = L("40mm");
  want.radius = L("1.5mm");
  want.layouts = {{3, 7, L("0"), L("8.5mm"), L("70mm"), L("40mm")}, {1, 1, L("1cm"), L("2in"), L("0"), L("0")}};
  ExpectSameGeometry(*shelf, want);
  EXPECT_EQ(shelf->description, "Shelf edge strips");
  EXPECT_EQ(shelf->file, (TemplateFolder() / "shop.template").string());
  EXPECT_EQ(shelf->LabelsPerSheet(), 22);
  EXPECT_FALSE(shelf->IsRoll());

  const Product* clone = catalogue.Find("Avery", "L7160-shop");
  ASSERT_NE(clone, nullptr);
  ExpectSameGeometry(*clone, *catalogue.Find("Avery", "L7160"));
  EXPECT_EQ(clone->stock, "7160");
  EXPECT_EQ(clone->description, "Mailing labels");

  const Product* dots = catalogue.Find("Shop", "Dot 20");
  ASSERT_NE(dots, nullptr);
  want = {};
  want.paper = {"", L("25mm"), L("3in")};
  want.shape = LabelShape::Round;
  want.width = want.height = L("20mm");
  want.radius = L("10mm");
  want.layouts = {{1, 3, L("2.5mm"), L("3pc"), L("0"), L("24mm")}};
  ExpectSameGeometry(*dots, want);
  EXPECT_TRUE(dots->IsRoll());
}

TEST_F(UserTemplates, ReplaceTheCataloguesProductOfTheSameBrandAndPart) {
  home_.Write(TemplateFolder() / "mine.template", R"(<Glabels-templates><Template brand="Avery" part="L7160" size="A4">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm"><Layout nx="3" ny="7" x0="7.2mm" y0="15.1mm" dx="66mm" dy="38.1mm"/></Label-rectangle>
  </Template></Glabels-templates>)");
  StockCatalogue catalogue = CommittedCatalogue();
  const std::size_t before = catalogue.Products().size();
  EXPECT_TRUE(LoadUserTemplates(catalogue).empty());
  EXPECT_EQ(catalogue.Products().size(), before);
  EXPECT_EQ(catalogue.Find("Avery", "L7160")->width, L("63.5mm"));
  EXPECT_FALSE(catalogue.Find("Avery", "L7160")->file.empty());
}

struct BadFile {
  const char* name;
  std::string text;
  const char* said;  // what the message says beside the file's name
};

TEST_F(UserTemplates, FilesThatCannotBeReadAreLeftOutWithAMessage) {
  const BadFile files[] = {
      {"cut.template", R"(<Glabels-templates><Template brand="A" part="1" size="A4">)", "the file is left out"},
      {"garbage.template", std::string("\x00\xff\xfe<\x01>\x89PNG", 10), "the file is left out"},
      {"empty.template", "", "left out"},
      {"html.template", "<html><body/></html>", "not a template file"},
      {"two-roots.template", "<Glabels-templates/><Glabels-templates/>", "the file is left out"},
      {"entity.template", "<!DOCTYPE x [<!ENTITY a \"&a;\">]><Glabels-templates>&a;</Glabels-templates>",
       "the file is left out"},
  };
  for (const BadFile& f : files) home_.Write(TemplateFolder() / f.name, f.text);

  StockCatalogue catalogue = CommittedCatalogue();
  const std::size_t before = catalogue.Products().size();
  const std::vector<std::string> messages = LoadUserTemplates(catalogue);
  EXPECT_EQ(catalogue.Products().size(), before);
  EXPECT_EQ(messages.size(), std::size(files));
  for (const BadFile& f : files) EXPECT_TRUE(AnyHolds(messages, f.name, f.said)) << f.name;
}

TEST_F(UserTemplates, TemplatesThatCannotBeUsedAreLeftOutAndTheRestRead) {
  const std::string label =
      R"(<Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)";
  const struct {
    std::string xml;
    const char* said;
  } templates[] = {
      {R"(<Template brand="T" part="no-label" size="A4"/>)", "no label"},
      {R"(<Template brand="T" part="paper" size="A99">)" + label + "</Template>", "paper \"A99\""},
      {R"(<Template brand="T" part="length" size="A4"><Label-rectangle id="0" width="ten" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "\"width\" is no length"},
      {R"(<Template brand="T" part="none" size="A4"><Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="0" ny="1"/></Label-rectangle></Template>)",
       "\"nx\" must be a count"},
      {R"(<Template brand="T" part="many" size="A4"><Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="99999999999"/></Label-rectangle></Template>)",
       "\"ny\" must be a count"},
      {R"(<Template brand="T" part="layout" size="A4"><Label-rectangle id="0" width="10mm" height="10mm"/></Template>)",
       "no layout"},
      {R"(<Template brand="T" part="size" size="A4"><Label-round id="0" radius="0"><Layout nx="1" ny="1"/></Label-round></Template>)",
       "no size"},
      {R"(<Template brand="T" part="star" size="A4"><Label-star id="0"><Layout nx="1" ny="1"/></Label-star></Template>)",
       "unknown label Label-star"},
      {R"(<Template brand="T" part="clone" equiv="nothing"/>)", "equiv \"nothing\""},
      {R"(<Template part="brandless" size="A4">)" + label + "</Template>", "brand and a part"},
  };
  std::string text = "<Glabels-templates>\n";
  for (const auto& t : templates) text += t.xml + "\n";
  text += R"(<Template brand="T" part="good" size="A4">)" + label + "</Template>\n</Glabels-templates>\n";
  const std::string path = home_.Write(TemplateFolder() / "mixed.template", text);

  std::vector<std::string> messages;
  const std::vector<Product> products = ReadTemplateFile(path, CommittedCatalogue(), messages);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].part, "good");
  EXPECT_EQ(messages.size(), std::size(templates));
  for (const auto& t : templates) EXPECT_TRUE(AnyHolds(messages, path, t.said)) << t.said;
}

// Hostile files are refused whole: entities that expand a billionfold, an external entity,
// elements nested thousands deep (and 17 deep), and garbage.
TEST_F(UserTemplates, HostileFilesAreLeftOut) {
  std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)";
  for (int i = 1; i <= 9; ++i) {
    std::string ten;
    for (int k = 0; k < 10; ++k) ten += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + ten + "\">";
  }
  laughs += R"(]><Glabels-templates><Template brand="A" part="&lol9;" size="A4"/></Glabels-templates>)";
  std::string deep = "<Glabels-templates>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  deep += "</Glabels-templates>";
  const std::string label =
      R"(<Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)";
  // Seventeen deep inside a template's label.
  std::string deepInLabel = R"(<Glabels-templates><Template brand="T" part="deep" size="A4">)"
                            R"(<Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1">)";
  for (int i = 0; i < 13; ++i) deepInLabel += "<b>";
  for (int i = 0; i < 13; ++i) deepInLabel += "</b>";
  deepInLabel += "</Layout></Label-rectangle></Template></Glabels-templates>";
  const BadFile files[] = {
      {"laughs.template", laughs, "the file is left out"},
      {"external.template",
       R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY e SYSTEM "file:///etc/passwd">]><Glabels-templates><Template brand="A" part="&e;" size="A4"/></Glabels-templates>)",
       "the file is left out"},
      {"deep.template", deep, "nested more than 16 deep; the file is left out"},
      {"deep-label.template", deepInLabel, "nested more than 16 deep; the file is left out"},
      {"garbage.template", std::string(100000, '\x01') + "<\xff\xfe", "the file is left out"},
  };
  for (const BadFile& f : files) home_.Write(TemplateFolder() / f.name, f.text);
  // Sixteen deep is read.
  std::string sixteen = R"(<Glabels-templates><Template brand="T" part="sixteen" size="A4">)"
                        R"(<Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1">)";
  for (int i = 0; i < 12; ++i) sixteen += "<b>";
  for (int i = 0; i < 12; ++i) sixteen += "</b>";
  sixteen += "</Layout></Label-rectangle></Template></Glabels-templates>";
  home_.Write(TemplateFolder() / "sixteen.template", sixteen);

  StockCatalogue catalogue = CommittedCatalogue();
  const std::size_t before = catalogue.Products().size();
  const std::vector<std::string> messages = LoadUserTemplates(catalogue);
  EXPECT_EQ(catalogue.Products().size(), before + 1);
  EXPECT_NE(catalogue.Find("T", "sixteen"), nullptr);
  EXPECT_EQ(messages.size(), std::size(files));
  for (const BadFile& f : files) EXPECT_TRUE(AnyHolds(messages, f.name, f.said)) << f.name;
  for (const std::string& m : messages) EXPECT_EQ(m.find("root:"), std::string::npos) << m;
}

// A brand, part, equiv or paper of more than 200 characters, or a description of more than
// 400, leaves its template out; a tag of more than 64 KB, its whole file, read no further. What
// the message says of them is their first 60 characters and "…".
TEST_F(UserTemplates, LongNamesAreRefusedAndSaidBackCut) {
  const std::string label =
      R"(<Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)";
  const std::string cut = std::string(60, 'y') + "\xe2\x80\xa6";
  const std::string y201(201, 'y'), y401(401, 'y');
  const struct {
    std::string xml;
    const char* said;
  } templates[] = {
      {R"(<Template brand="T" part=")" + y201 + R"(" size="A4">)" + label + "</Template>",
       "\"part\" has more than 200 characters"},
      {R"(<Template brand=")" + y201 + R"(" part="b" size="A4">)" + label + "</Template>",
       "\"brand\" has more than 200 characters"},
      {R"(<Template brand="T" part="c" size="A4" description=")" + y401 + R"(">)" + label + "</Template>",
       "\"description\" has more than 400 characters"},
      {R"(<Template brand="T" part="d" size="A4" _description=")" + y401 + R"(">)" + label + "</Template>",
       "\"_description\" has more than 400 characters"},
      {R"(<Template brand="T" part="e" equiv=")" + y201 + R"("/>)", "\"equiv\" has more than 200 characters"},
      {R"(<Template brand="T" part="f" size=")" + y201 + R"(">)" + label + "</Template>",
       "\"size\" has more than 200 characters"},
      {R"(<Template brand="T" part="g" size="A4"><Label-rectangle id="0" width=")" + y201 +
           R"(" height="1mm"><Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "\"width\" is no length"},
      {R"(<Template brand="T" part="h" equiv="nothing)" + y201.substr(0, 150) + R"("/>)", "names no template"},
  };
  std::string text = "<Glabels-templates>\n";
  for (const auto& t : templates) text += t.xml + "\n";
  // 200 and 400 characters are read, and so are 200 of two bytes each.
  const std::string a200 = std::string(200, 'a'), e200 = [] {
    std::string e;
    for (int i = 0; i < 200; ++i) e += "\xc3\xa9";
    return e;
  }();
  text += R"(<Template brand=")" + a200 + R"(" part=")" + e200 + R"(" size="A4" description=")" +
          std::string(400, 'd') + R"(">)" + label + "</Template>\n</Glabels-templates>\n";
  const std::string path = home_.Write(TemplateFolder() / "long.template", text);

  std::vector<std::string> messages;
  const std::vector<Product> products = ReadTemplateFile(path, CommittedCatalogue(), messages);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].brand, a200);
  EXPECT_EQ(products[0].part, e200);
  ASSERT_EQ(messages.size(), std::size(templates));
  for (std::size_t i = 0; i < std::size(templates); ++i) {
    SCOPED_TRACE(templates[i].said);
    EXPECT_TRUE(AnyHolds(messages, path, templates[i].said));
    EXPECT_EQ(messages[i].find(std::string(61, 'y')), std::string::npos) << messages[i];
    EXPECT_LT(messages[i].size(), path.size() + 250) << messages[i];
  }
  EXPECT_NE(messages[0].find("(\"" + cut + "\")"), std::string::npos) << messages[0];

  // A part of a megabyte: the file is left out, and its part said back cut.
  const std::string huge =
      home_.Write(TemplateFolder() / "huge.template", "<Glabels-templates>\n<Template brand=\"T\" part=\"" +
                                                          std::string(1000000, 'y') + "\" size=\"A4\">" + label +
                                                          "</Template></Glabels-templates>\n");
  messages.clear();
  EXPECT_TRUE(ReadTemplateFile(huge, CommittedCatalogue(), messages).empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], huge + ": line 2: a tag or text longer than 64 KB (\"<Template brand=\"T\" part=\"" +
                             std::string(60 - 26, 'y') + "\xe2\x80\xa6\"); the file is left out");
}

// A file of more than 32 MB is left out unread, and a file's unusable templates are named 20
// at most, the rest counted.
TEST_F(UserTemplates, BigFilesAndManyMessagesAreBounded) {
  const std::string big = home_.Write(TemplateFolder() / "big.template", "<Glabels-templates>\n");
  fs::resize_file(big, 33 * 1024 * 1024);
  std::string many = "<Glabels-templates>\n";
  for (int i = 0; i < 100; ++i)
    many += R"(<Template brand="T" part="p)" + std::to_string(i) + R"(" equiv="none"/>)" + "\n";
  many += "</Glabels-templates>\n";
  const std::string manyPath = home_.Write(TemplateFolder() / "many.template", many);
  StockCatalogue catalogue = CommittedCatalogue();
  const std::vector<std::string> messages = LoadUserTemplates(catalogue);
  ASSERT_EQ(messages.size(), 22u);
  EXPECT_EQ(messages[0], big + ": larger than 32 MB; the file is left out");
  EXPECT_NE(messages[1].find("template T p0: equiv \"none\""), std::string::npos) << messages[1];
  EXPECT_EQ(messages[21], manyPath + ": 80 more templates that cannot be used; left out");
}

// Thousands of clones, of templates of the file, of clones and of the catalogue's products,
// each with its original's geometry; a clone takes the last template of its original's name.
TEST_F(UserTemplates, ManyClonesResolveToTheirProducts) {
  const auto label = [](int mm) {
    return R"(<Label-rectangle id="0" width=")" + std::to_string(mm) + R"(mm" height="10mm"><Layout nx="2" ny=")" +
           std::to_string(mm) + R"(" x0="1mm" y0="1mm" dx=")" + std::to_string(mm + 1) +
           R"(mm" dy="11mm"/></Label-rectangle>)";
  };
  std::string text = "<Glabels-templates>\n";
  for (int k = 0; k < 5; ++k) {
    text += R"(<Template brand="Shop" part="Shelf-)" + std::to_string(k) + R"(" size="A4">)" + label(20 + k) +
            "</Template>\n";
  }
  // Shelf-4 again: clones after it take this one.
  text += R"(<Template brand="Shop" part="Shelf-4" size="A4">)" + label(40) + "</Template>\n";
  constexpr int kClones = 5000;
  for (int i = 0; i < kClones; ++i) {
    const std::string equiv = i % 7 == 6 ? "C" + std::to_string(i - 1) : "Shelf-" + std::to_string(i % 5);
    text += R"(<Template brand="Shop" part="C)" + std::to_string(i) + R"(" equiv=")" + equiv + R"("/>)" + "\n";
  }
  for (int i = 0; i < 100; ++i)
    text += R"(<Template brand="Avery" part="L7160-)" + std::to_string(i) + R"(" equiv="L7160"/>)" + "\n";
  text += "</Glabels-templates>\n";
  home_.Write(TemplateFolder() / "clones.template", text);

  StockCatalogue catalogue = CommittedCatalogue();
  const std::size_t before = catalogue.Products().size();
  const std::vector<std::string> messages = LoadUserTemplates(catalogue);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(catalogue.Products().size(), before + 5 + kClones + 100);
  for (int i = 0; i < kClones; ++i) {
    const Product* clone = catalogue.Find("Shop", "C" + std::to_string(i));
    ASSERT_NE(clone, nullptr) << i;
    const int shelf = (i % 7 == 6 ? i - 1 : i) % 5;
    const Product* original = catalogue.Find("Shop", "Shelf-" + std::to_string(shelf));
    ExpectSameGeometry(*clone, *original);
    EXPECT_EQ(clone->stock, "Shelf-" + std::to_string(shelf)) << i;
    EXPECT_EQ(clone->width, L(shelf == 4 ? "40mm" : (std::to_string(20 + shelf) + "mm").c_str())) << i;
  }
  for (int i = 0; i < 100; ++i) {
    const Product* clone = catalogue.Find("Avery", "L7160-" + std::to_string(i));
    ASSERT_NE(clone, nullptr);
    ExpectSameGeometry(*clone, *catalogue.Find("Avery", "L7160"));
    EXPECT_EQ(clone->stock, "7160");
  }
}

TEST_F(UserTemplates, MissingFileIsToldNotThrown) {
  std::vector<std::string> messages;
  EXPECT_TRUE(ReadTemplateFile((home_ / "none.template").string(), CommittedCatalogue(), messages).empty());
  EXPECT_TRUE(AnyHolds(messages, "none.template", "could not be read"));
}

TEST_F(UserTemplates, FoldersFromTheEnvironment) {
  EXPECT_EQ(UserTemplateFolders(),
            (std::vector<std::string>{TemplateFolder().string(), (home_ / ".glabels").string()}));
  // A relative XDG_CONFIG_HOME does not count.
  home_.Environment().Set("XDG_CONFIG_HOME", "relative");
  EXPECT_EQ(UserTemplateFolders().front(), (home_ / ".config" / "libglabels" / "templates").string());
  home_.Environment().Unset("XDG_CONFIG_HOME");
  EXPECT_EQ(UserTemplateFolders().front(), (home_ / ".config" / "libglabels" / "templates").string());
  home_.Environment().Unset("HOME");
  EXPECT_TRUE(UserTemplateFolders().empty());
  std::string path;
  EXPECT_TRUE(SaveUserStock(*CommittedCatalogue().Find("Avery", "L7160"), path));
}

TEST_F(UserTemplates, SavedStockIsReadBackWithTheSameGrid) {
  const PrintableMargins margins{L("4.2mm"), L("3.9mm")};
  const GridFields grid{137, 600, 3744, 2160, 3, 7, 1};
  const Paper a4 = {"A4", L("210mm"), L("297mm")};
  const Product saved = ProductFromGrid("Shelf 3/7", "Shelf tickets", grid, margins, a4);
  std::string path;
  ASSERT_FALSE(SaveUserStock(saved, path));
  EXPECT_EQ(path, (TemplateFolder() / "User-Shelf_3_7.template").string());

  StockCatalogue catalogue = CommittedCatalogue();
  ASSERT_TRUE(LoadUserTemplates(catalogue).empty());
  const Product* read = catalogue.Find("User", "Shelf 3/7");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->description, "Shelf tickets");
  EXPECT_EQ(read->paper.id, "A4");
  EXPECT_EQ(read->width, Length::FromTwips(3744));
  EXPECT_EQ(read->height, Length::FromTwips(2160));
  const GridFields again = GridOf(*read, margins);
  EXPECT_EQ(GridFieldTexts(again), GridFieldTexts(grid));

  // Saved again under the same name, the file is replaced.
  const Product changed = ProductFromGrid("Shelf 3/7", "Shelf tickets", {0, 0, 0, 1000, 1, 12, 1}, margins, a4);
  ASSERT_FALSE(SaveUserStock(changed, path));
  StockCatalogue second = CommittedCatalogue();
  ASSERT_TRUE(LoadUserTemplates(second).empty());
  const Product* one = second.Find("User", "Shelf 3/7");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->LabelsPerSheet(), 12);
  // One label across, no column pitch: the label is as wide as the paper less its start twice.
  EXPECT_EQ(one->width, L("210mm") - 2 * L("4.2mm"));
  EXPECT_EQ(std::distance(fs::directory_iterator(TemplateFolder()), fs::directory_iterator()), 1);
}

TEST_F(UserTemplates, EveryShapeIsWrittenAndReadBackExactly) {
  const std::pair<const char*, const char*> products[] = {
      {"Avery", "L7160"},     {"Avery", "8293"}, {"Desmat", "A4ST-3CD"},
      {"Begalabel", "V-200"}, {"Dymo", "11352"}, {"SheetLabels", "SL113"},
  };
  for (const auto& [brand, part] : products) {
    SCOPED_TRACE(std::string(brand) + " " + part);
    const Product& original = *CommittedCatalogue().Find(brand, part);
    const std::string path = (home_ / "copy.template").string();
    ASSERT_FALSE(WriteTemplateFile(original, path));
    std::vector<std::string> messages;
    const std::vector<Product> read = ReadTemplateFile(path, CommittedCatalogue(), messages);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(read.size(), 1u);
    ExpectSameGeometry(read[0], original);
    EXPECT_EQ(read[0].description, original.description);
  }
}

TEST_F(UserTemplates, StockThatCouldNotBeReadBackIsNotWritten) {
  Product none = ProductFromGrid("Nothing", "", {0, 0, 100, 100, 0, 3, 1}, {}, {"A4", L("210mm"), L("297mm")});
  const std::string path = (home_ / "none.template").string();
  const MaybeProblem problem = WriteTemplateFile(none, path);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->reason, Problem::Reason::Output);
  EXPECT_FALSE(fs::exists(path));

  // A folder that cannot be made.
  home_.Write("file", "");
  home_.Environment().Set("XDG_CONFIG_HOME", home_.Path("file"));
  std::string saved;
  const MaybeProblem blocked = SaveUserStock(*CommittedCatalogue().Find("Avery", "L7160"), saved);
  ASSERT_TRUE(blocked);
  EXPECT_NE(blocked->text.find("could not be made"), std::string::npos);
}

}  // namespace
}  // namespace tagwright
