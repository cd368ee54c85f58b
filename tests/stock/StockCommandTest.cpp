// tagwright-cli stock search, run in-process through RunCli with a home of the test's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StockTestHome.h"
#include "cli/InProcessCli.h"

namespace tagwright {
namespace {

using testing::Cli;
using testing::Outcome;

using StockCommand = StockTestHome;

TEST_F(StockCommand, OneProductALine) {
  const Outcome run = Cli({"stock", "search", "7160"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_GE(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0], "Avery\t7160\tMailing labels\t21\t63.99 x 38.1 mm\tA4");
  EXPECT_EQ(run.lines[1], "Avery\tL7160\tMailing labels\t21\t63.99 x 38.1 mm\tA4");
  EXPECT_EQ(run.lines[2], "Avery\tJ8160\tMailing labels\t21\t63.99 x 38.1 mm\tA4");
}

TEST_F(StockCommand, ShapesAndRolls) {
  const struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"stock", "search", "8293"}, "Avery\t8293\tSmall Round Labels\t20\tround 38.1 mm\tUS-Letter"},
      {{"stock", "search", "dymo", "11352"}, "Dymo\t11352\tReturn Address Labels\t1\t25 x 54 mm\t25 x 54 mm roll"},
      {{"stock", "search", "--", "V-200"},
       "Begalabel\tV-200\tElliptical labels\t27\tellipse 50.8 x 25.4 mm\tUS-Letter"},
  };
  for (const auto& c : cases) {
    const Outcome run = Cli(c.args);
    ASSERT_FALSE(run.lines.empty()) << c.line;
    EXPECT_EQ(run.lines[0], c.line);
  }
}

TEST_F(StockCommand, JsonArray) {
  const Outcome run = Cli({"stock", "search", "--json", "--limit", "2", "l7160"});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json list = nlohmann::json::parse(run.out);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 2u);
  const nlohmann::json& first = list[0];
  EXPECT_EQ(first["brand"], "Avery");
  EXPECT_EQ(first["part"], "L7160");
  EXPECT_EQ(first["stock"], "7160");
  EXPECT_EQ(first["labelsPerSheet"], 21);
  EXPECT_EQ(first["shape"], "rectangle");
  EXPECT_EQ(first["paper"], "A4");
  EXPECT_EQ(first["roll"], false);
  EXPECT_DOUBLE_EQ(first["width"].get<double>(), 63.994);
  EXPECT_DOUBLE_EQ(first["height"].get<double>(), 38.1);
  ASSERT_EQ(first["layouts"].size(), 1u);
  EXPECT_EQ(first["layouts"][0]["nx"], 3);
  EXPECT_DOUBLE_EQ(first["layouts"][0]["x0"].get<double>(), 7.479);
  EXPECT_EQ(Cli({"stock", "search", "--json", "nothing like this"}).out, "[]\n");
}

TEST_F(StockCommand, FindsTheUsersTemplatesAndNamesTheBrokenOnes) {
  home_.Write(TemplateFolder() / "shop.template", R"(<Glabels-templates><Template brand="User" part="Shelf" size="A4">
    <Label-rectangle id="0" width="70mm" height="40mm"><Layout nx="3" ny="7" x0="0" y0="8.5mm" dx="70mm" dy="40mm"/></Label-rectangle>
  </Template></Glabels-templates>)");
  home_.Write(".glabels/broken.template", "<Glabels-templates><Template");
  const Outcome run = Cli({"stock", "search", "user"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"User\tShelf\t\t21\t70 x 40 mm\tA4"}));
  EXPECT_NE(run.err.find("tagwright-cli: " + (home_ / ".glabels" / "broken.template").string()), std::string::npos)
      << run.err;
}

TEST_F(StockCommand, UsageErrors) {
  const std::vector<std::string> wrong[] = {
      {"stock"},
      {"stock", "find", "7160"},
      {"stock", "search"},
      {"stock", "search", "--limit", "0", "7160"},
      {"stock", "search", "--limit", "many", "7160"},
      {"stock", "search", "--json=yes", "7160"},
      {"stock", "search", "--colour", "7160"},
  };
  for (const auto& args : wrong) {
    const Outcome run = Cli(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("Run 'tagwright-cli stock --help' for usage."), std::string::npos) << run.err;
  }
  for (const std::vector<std::string>& help :
       {std::vector<std::string>{"stock", "--help"}, {"stock", "search", "--help"}}) {
    const Outcome run = Cli(help);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage:\n  tagwright-cli stock search", 0), 0u) << run.out;
  }
  EXPECT_NE(Cli({"--help"}).out.find("tagwright-cli stock search"), std::string::npos);
  // A long value is said back cut.
  const Outcome run = Cli({"stock", "search", "--limit", std::string(100000, '9'), "7160"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not \"" + std::string(60, '9') + "\xe2\x80\xa6\""), std::string::npos)
      << run.err.substr(0, 200);
  EXPECT_LT(run.err.size(), 300u);
}

// render --stock lays the stock's grid out for that run; a number that names no stock, or
// several, is a usage error that says which, and nothing is written.
TEST_F(StockCommand, RenderOnANamedStock) {
  const std::string out = (home_ / "sheet.pdf").string();
  const struct {
    const char* stock;
    int status;
    const char* err;
  } cases[] = {
      {"L9999X", 2, "--stock: \"L9999X\" is no label stock's product number"},
      {"3651", 2, "(Avery 3651, Zweckform 3651): give the brand before it"},
      {"Avery L7160", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stock);
    const Outcome run = Cli({"render", "--stock", c.stock, "--out", out});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists(out), c.status == 0);
  }
  EXPECT_NE(Cli({"render", "--help"}).out.find("--stock PRODUCT lays the tickets out"), std::string::npos);
}

// --stock takes brand and part as stock search writes them, for a brand of two words too
// ("Online Labels"): the line's first two fields, with a blank or with the line's tab between.
TEST_F(StockCommand, RenderOnAStockAsTheSearchWritesIt) {
  const Outcome found = Cli({"stock", "search", "OL5000 (case)"});
  ASSERT_FALSE(found.lines.empty()) << found.err;
  const std::string& line = found.lines[0];
  const std::size_t tab = line.find('\t');
  const std::string brand = line.substr(0, tab);
  const std::string part = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
  ASSERT_NE(brand.find(' '), std::string::npos) << line;
  const Outcome again = Cli({"stock", "search", brand + " " + part});
  ASSERT_FALSE(again.lines.empty()) << again.err;
  EXPECT_EQ(again.lines[0], line);
  const std::string out = (home_ / "sheet.pdf").string();
  for (const std::string& name : {brand + " " + part, brand + "\t" + part, line.substr(0, line.find('\t', tab + 1))}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(out);
    const Outcome run = Cli({"render", "--stock", name, "--out", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("--stock"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(out));
  }
  // A name of 100,000 characters is said back cut.
  const Outcome run = Cli({"render", "--stock", std::string(100000, 'L'), "--out", out});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("\"" + std::string(60, 'L') + "\xe2\x80\xa6\" is no label stock's product number"),
            std::string::npos);
  EXPECT_LT(run.err.size(), 400u) << run.err;
}

// A word of x's is no size: it finds what it finds as a word, which is nothing.
TEST_F(StockCommand, XsAloneFindNothing) {
  for (const char* text : {"xxxxxxxxxx", "xxx", "xx xx"}) {
    const Outcome run = Cli({"stock", "search", text});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << text;
  }
  EXPECT_FALSE(Cli({"stock", "search", "63.5x38.1"}).lines.empty());
}

// 16 words of 120,000 characters: refused, saying why, in a line.
TEST_F(StockCommand, TooLongATextIsRefused) {
  std::vector<std::string> args = {"stock", "search"};
  for (int i = 0; i < 16; ++i) args.push_back(std::string(120000, 'x'));
  const Outcome run = Cli(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("1920015 characters; a search takes at most 400"), std::string::npos)
      << run.err.substr(0, 300);
  EXPECT_LT(run.err.size(), 300u);
  std::vector<std::string> words = {"stock", "search"};
  for (int i = 0; i < 17; ++i) words.push_back("labels");
  EXPECT_EQ(Cli(words).status, 2);
  words.pop_back();
  EXPECT_EQ(Cli(words).status, 0);
}

// A template file with a part of a megabyte is named, left out, and its part said back cut;
// the other files are read.
TEST_F(StockCommand, AHugePartIsSaidBackCut) {
  const std::string label =
      R"(<Label-rectangle id="0" width="70mm" height="40mm"><Layout nx="3" ny="7" x0="0" y0="8.5mm" dx="70mm" dy="40mm"/></Label-rectangle>)";
  home_.Write(TemplateFolder() / "huge.template", R"(<Glabels-templates><Template brand="User" part=")" +
                                                      std::string(1000000, 'y') + R"(" size="A4">)" + label +
                                                      "</Template></Glabels-templates>");
  home_.Write(TemplateFolder() / "long.template", R"(<Glabels-templates><Template brand="User" part=")" +
                                                      std::string(1000, 'z') + R"(" size="A4">)" + label +
                                                      R"(</Template><Template brand="User" part="Shelf" size="A4">)" +
                                                      label + "</Template></Glabels-templates>");
  const Outcome run = Cli({"stock", "search", "user"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"User\tShelf\t\t21\t70 x 40 mm\tA4"}));
  const std::string huge = (TemplateFolder() / "huge.template").string();
  const std::string longer = (TemplateFolder() / "long.template").string();
  EXPECT_EQ(run.err,
            "tagwright-cli: " + huge + ": line 1: a tag or text longer than 64 KB (\"<Template brand=\"User\" part=\"" +
                std::string(60 - 29, 'y') + "\xe2\x80\xa6\"); the file is left out\n" + "tagwright-cli: " + longer +
                ": template User " + std::string(60, 'z') + "\xe2\x80\xa6: \"part\" has more than 200 characters (\"" +
                std::string(60, 'z') + "\xe2\x80\xa6\"); left out\n");
}

}  // namespace
}  // namespace tagwright
