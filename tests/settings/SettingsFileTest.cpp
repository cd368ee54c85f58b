#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsReader.h"
#include "TestControls.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

// What a window that has been loaded and not touched writes: the new window's values, with
// "Code 39" that the loading puts into the symbology box. Written out by hand from the table
// of the window's fields, not from the program's own table.
const std::string kLoadedWindowLine =
    R"("500","500","2000","500","3","6","1","",1,1,1,1,1,1,0,0,0,1,0,)"
    R"("","","","","Inv No","excl tax","incl tax","","","","","","",)"
    R"("8","12","8","8","12","12","24","0","13","0","0","9","12","0",)"
    R"("Times New Roman","Arial","Arial","Arial","Arial","Arial","b28n",)"
    R"(0,0,0,0,1,1,0,0,1,0,0,0,0,0,"Code 39",1,"")"
    "\r\n";

// Every saved value of a window, for comparing two windows.
std::vector<std::string> Saved(const TestControls& window) {
  std::vector<std::string> values;
  for (const SettingsField& f : SettingsFields()) {
    values.push_back(f.kind == FieldKind::Text ? window.TextOf(f.control) : std::to_string(window.CheckOf(f.control)));
  }
  return values;
}

std::vector<std::string> ControlsInFileOrder() {
  std::vector<std::string> names;
  for (const SettingsField& f : SettingsFields()) names.emplace_back(f.control);
  return names;
}

// A value as the tables below write it: E (empty), T<text> or N<number>.
std::string Describe(const SettingsValue& v) {
  switch (v.kind) {
    case SettingsValue::Empty:
      return "E";
    case SettingsValue::Text:
      return "T" + v.text;
    case SettingsValue::Number:
      return "N" + FormatFileNumber(v.number);
  }
  return "?";
}

std::vector<std::string> DescribeAll(const std::array<SettingsValue, kSettingsFieldCount>& values) {
  std::vector<std::string> out;
  for (const SettingsValue& v : values) out.push_back(Describe(v));
  return out;
}

// The first values as given, then Empty up to 70.
std::vector<std::string> Padded(std::vector<std::string> first) {
  first.resize(kSettingsFieldCount, "E");
  return first;
}

// Every test works in a directory of its own under the system's temporary directory.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tagwright-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) fs::permissions(entry.path(), fs::perms::owner_all, ec);
    }
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  // Restores the bytes through a file into a loaded window.
  TestControls RestoreFrom(std::string_view bytes) {
    const std::string path = Path("VomoSett.txt");
    WriteFile(path, bytes);
    TestControls window;
    EXPECT_EQ(RestoreSettings(window, path), RestoreOutcome::Restored);
    return window;
  }

  fs::path dir_;
};

// --- The table of fields ---

TEST(SettingsFieldsTest, SeventyFieldsInFileOrderFoundByEitherName) {
  const auto fields = SettingsFields();
  ASSERT_EQ(fields.size(), 70u);
  int texts = 0;
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const SettingsField& f = fields[i];
    EXPECT_EQ(f.number, static_cast<int>(i) + 1);
    EXPECT_EQ(FindSettingsField(f.field), &f) << f.field;
    EXPECT_EQ(FindSettingsField(f.control), &f) << f.control;
    names.insert(f.control);
    if (f.field != f.control) names.insert(f.field);
    if (f.kind == FieldKind::Text) {
      ++texts;
      EXPECT_EQ(f.defaultCheck, 0);
    } else {
      EXPECT_EQ(f.defaultText, "");
    }
  }
  EXPECT_EQ(texts, 44);
  EXPECT_EQ(names.size(), 70u + 70u - 9u);  // nine fields bear their control's name; no other name repeats
  // The font blocks run in the window's row order: the fourth is set 6, the last set 5.
  const struct {
    const char* name;
    int number;
    const char* control;
  } spots[] = {{"LSM", 1, "Text6"},      {"LorP", 8, "List1"},    {"Strikeout", 19, "Check16"},
               {"Invent", 24, "Text13"}, {"FS6", 36, "Combo13"},  {"FN5", 53, "Combo1"},
               {"Check21", 67, "Check21"}, {"T1", 68, "ctype"}, {"Text1", 70, "Text1"}};
  for (const auto& s : spots) {
    const SettingsField* f = FindSettingsField(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    EXPECT_EQ(f->number, s.number) << s.name;
    EXPECT_EQ(f->control, s.control) << s.name;
  }
  EXPECT_EQ(FindSettingsField("fn5"), nullptr);  // names are case-sensitive
  EXPECT_EQ(FindSettingsField("Check27"), nullptr);  // "Barcode font?" is never saved
  EXPECT_EQ(FindSettingsField(""), nullptr);
}

// --- Writing ---

TEST_F(SettingsFileTest, LoadedWindowWritesTheKnownLineAndTheSameBytesAgain) {
  TestControls window;
  EXPECT_EQ(FormatSettingsLine(window), kLoadedWindowLine);

  const std::string path = Path("VomoSett.txt");
  ASSERT_FALSE(SaveSettings(window, path));
  const std::string first = ReadFile(path);
  ASSERT_FALSE(SaveSettings(window, path));
  EXPECT_EQ(ReadFile(path), first);
  EXPECT_EQ(first, kLoadedWindowLine);
  EXPECT_EQ(Listing(), std::set<std::string>{"VomoSett.txt"});  // no temporary file left behind
  EXPECT_TRUE(window.sets.empty());  // saving only reads the controls

  // Before the loading, the symbology box is still empty.
  TestControls unloaded(TestControls::Window::BeforeLoading);
  EXPECT_NE(FormatSettingsLine(unloaded).find(R"(0,"",1,"")" "\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, TextsComeBackUnchangedAndAQuoteComesBackAsCharacter148) {
  TestControls saved;
  const std::string quote148 = Bytes({148});
  const struct {
    const char* control;
    std::string text;
    std::string restored;
  } texts[] = {
      {"Text16", "Smith, Jones & Co", "Smith, Jones & Co"},
      {"Text2", "  two blanks either side  ", "  two blanks either side  "},
      {"Text4", "12\", 3-pack", "12" + quote148 + ", 3-pack"},
      {"Text5", "\"", quote148},
      {"Text9", Bytes({128, '1', '2', ',', '5', '0'}), Bytes({128, '1', '2', ',', '5', '0'})},
      {"Text10", Bytes({163, 255, 160, 9}), Bytes({163, 255, 160, 9})},
      {"List1", "Landscape", "Landscape"},
      {"Text1", "a,b\r\nc", "a,b\r\nc"},
  };
  for (const auto& t : texts) saved.Put(t.control, t.text);
  saved.Put("Check8", 2);
  saved.Put("Check25", 0);
  saved.Put("CheckDigit", 2);

  const std::string path = Path("VomoSett.txt");
  ASSERT_FALSE(SaveSettings(saved, path));
  const std::string line = ReadFile(path);
  EXPECT_NE(line.find(R"("12)" + quote148 + R"(, 3-pack",)"), std::string::npos);
  EXPECT_NE(line.find(R"(,")" + quote148 + R"(",)"), std::string::npos);

  TestControls restored;
  ASSERT_EQ(RestoreSettings(restored, path), RestoreOutcome::Restored);
  for (const auto& t : texts) EXPECT_EQ(restored.TextOf(t.control), t.restored) << t.control;
  // Everything else, the fields after the quotes included, is where it was.
  for (const auto& t : texts) saved.Put(t.control, t.restored);
  EXPECT_EQ(Saved(restored), Saved(saved));
}

// --- Reading ---

TEST(ParseSettingsLineTest, ValuesSeparatorsAndQuotes) {
  const struct {
    std::string bytes;
    std::vector<std::string> first;
  } cases[] = {
      {"", {}},
      {"\r\n", {}},
      {R"("a",1,,x)", {"Ta", "N1", "E", "Tx"}},
      {R"(  "a"  ,  2  ,  b c  )", {"Ta", "N2", "Tb c"}},
      {R"("",,"")", {"T", "E", "T"}},
      // A quote followed by more: the rest up to the separator is skipped.
      {R"("12" pack",next)", {"T12", "Tnext"}},
      {R"("a"b"c"d,e)", {"Ta", "Te"}},
      // A quote written unchanged, as files from before character 148 have them: a comma after
      // it shifts what follows, and no reading can undo that.
      {R"("12", 3-pack",next)", {"T12", "T3-pack\"", "Tnext"}},
      // A quote that is never closed runs to the end, over commas and line ends.
      {"\"ab,c\r\nd", {"Tab,c\r\nd"}},
      {"x,\"", {"Tx", "T"}},
      {"\"a,b\r\nc\",d", {"Ta,b\r\nc", "Td"}},
      // CR, LF and CR LF are one separator each; LF CR is two.
      {"a\r\nb\rc\nd", {"Ta", "Tb", "Tc", "Td"}},
      {"a\r\n\r\nb", {"Ta", "E", "Tb"}},
      {"a\n\rb", {"Ta", "E", "Tb"}},
      {"a\r \nb", {"Ta", "E", "Tb"}},
      {"\"a\"\r\n\"b\"", {"Ta", "Tb"}},
      {"\"a\" x\r\nb", {"Ta", "Tb"}},
      // Tabs and NUL are ordinary characters.
      {"\t1,a\tb", {"T\t1", "Ta\tb"}},
      {std::string("\"a\0b\",\0,c", 9), {std::string("Ta\0b", 4), std::string("T\0", 2), "Tc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DescribeAll(ParseSettingsLine(c.bytes)), Padded(c.first)) << '"' << c.bytes << '"';
  }
}

TEST(ParseSettingsLineTest, ABareValueIsANumberOnlyWhenAllOfItReadsAsOne) {
  const struct {
    const char* bare;
    const char* value;
  } cases[] = {
      {"0", "N0"},         {"007", "N7"},        {"-1.5", "N-1.5"},   {"+2", "N2"},
      {".5", "N0.5"},      {"5.", "N5"},         {"1e3", "N1000"},    {"1E-2", "N0.01"},
      {"2.5e+1", "N25"},   {"-0", "N0"},         {"7   ", "N7"},      {"1e21", "N1e+21"},
      {"1e", "T1e"},       {"1.2.3", "T1.2.3"},  {"--1", "T--1"},     {"1 2", "T1 2"},
      {"inf", "Tinf"},     {"nan", "Tnan"},      {"0x10", "T0x10"},   {"1e999", "T1e999"},
      {".", "T."},         {"-", "T-"},          {"e5", "Te5"},       {"1d5", "T1d5"},
      {"12abc", "T12abc"}, {"1.5 x", "T1.5 x"},
  };
  for (const auto& c : cases) {
    const auto values = ParseSettingsLine(std::string(c.bare) + ",x");
    EXPECT_EQ(Describe(values[0]), c.value) << c.bare;
    EXPECT_EQ(Describe(values[1]), "Tx") << c.bare;
  }
  EXPECT_EQ(ParseSettingsLine("1.50")[0].text, "1.50");  // a number keeps its written form too
}

TEST(ParseSettingsLineTest, ReadsSeventyValuesAndNoMore) {
  std::string many;
  for (int i = 1; i <= 10000; ++i) many += std::to_string(i) + (i % 100 == 0 ? "\r\n" : ",");
  const auto values = ParseSettingsLine(many);
  for (int i = 0; i < kSettingsFieldCount; ++i) EXPECT_EQ(Describe(values[i]), "N" + std::to_string(i + 1));

  // The reader says it wants no more once the 70th value is complete.
  SettingsReader reader;
  EXPECT_TRUE(reader.Feed(many.substr(0, many.find(",70,"))));
  EXPECT_TRUE(reader.Feed(",70"));   // the 70th might still go on
  EXPECT_FALSE(reader.Feed(","));    // now it is complete
  EXPECT_FALSE(reader.Feed("garbage"));
  EXPECT_EQ(Describe(reader.Finish()[69]), "N70");
}

// Pieces of any size read the same as the whole: the file is read in pieces.
TEST(ParseSettingsLineTest, PiecesReadTheSameAsTheWhole) {
  std::vector<std::string> inputs = {
      kLoadedWindowLine, "\"ab,c\r\nd", "a\r\n\r\nb\r", "\"a\" x\r\nb  ,  \"c", std::string("\0\r\n\"\0", 5),
  };
  std::mt19937 random(20240601);
  const char alphabet[] = {'"', ',', '\r', '\n', ' ', 'a', '1', '.', 'e', '-', '\0', '\x94', '\xff'};
  for (int n = 0; n < 300; ++n) {
    std::string garbage(random() % 400, ' ');
    for (char& c : garbage) c = n % 2 ? alphabet[random() % sizeof alphabet] : static_cast<char>(random());
    inputs.push_back(garbage);
  }
  for (const std::string& bytes : inputs) {
    const auto whole = DescribeAll(ParseSettingsLine(bytes));
    for (std::size_t size : {1u, 2u, 3u, 7u}) {
      SettingsReader reader;
      for (std::size_t at = 0; at < bytes.size(); at += size) {
        if (!reader.Feed(std::string_view(bytes).substr(at, size))) break;
      }
      ASSERT_EQ(DescribeAll(reader.Finish()), whole) << "pieces of " << size;
    }
  }
}

// --- Restoring ---

TEST_F(SettingsFileTest, AFullFileComesBackAndIsWrittenTheSame) {
  // Written out by hand: texts between quotes, Windows-1252 bytes as they are, a greyed box (2)
  // and a line end of CR LF.
  const std::string file =
      R"("720","360","2880","1440","4","8","2","Landscape",1,0,1,1,1,1,1,0,2,1,1,)"
      R"("Corner Shop","Earl Grey Tea 250g","A-1043","Fresh today!","Item","ex VAT","inc VAT",)" +
      std::string("\"") + Bytes({163}) + "3.29\",\"" + Bytes({163}) + "3.95\",\"Retail Price\",\"" +
      Bytes({128}) + R"(2.99","3.59","Special Price",)"
      R"("10","14","8","10","16","16","28","0","1","8","5","4","12","0",)"
      R"("Times New Roman","Arial","Arial","Courier New","Arial Black","Arial","b28n",)"
      R"(1,1,0,0,1,1,0,0,1,0,1,0,0,0,"EAN-13",0,"501234567890")"
      "\r\n";
  TestControls window = RestoreFrom(file);
  EXPECT_EQ(window.SetControls(), ControlsInFileOrder());
  EXPECT_EQ(window.TextOf("List1"), "Landscape");
  EXPECT_EQ(window.TextOf("Text9"), Bytes({163}) + "3.29");
  EXPECT_EQ(window.TextOf("Text11"), Bytes({128}) + "2.99");
  EXPECT_EQ(window.CheckOf("Check10"), 2);
  EXPECT_EQ(window.TextOf("Combo16"), "Courier New");
  EXPECT_EQ(window.CheckOf("Check20"), 1);
  EXPECT_EQ(window.TextOf("ctype"), "EAN-13");
  EXPECT_EQ(window.CheckOf("CheckDigit"), 0);
  EXPECT_EQ(window.TextOf("Text1"), "501234567890");
  EXPECT_EQ(FormatSettingsLine(window), file);  // and it writes the same bytes back
}

TEST_F(SettingsFileTest, ValuesArriveInFileOrderSoTheWindowRulesComeOutRight) {
  TestControls saved;
  saved.Put("Combo6", "4");
  saved.Put("List1", "Roll");
  saved.Put("Check8", 1);    // special price excl tax on ...
  saved.Put("Check16", 0);   // ... yet the operator cleared strike-through after it
  saved.Put("ctype", "Code 128 - type B");
  saved.Put("CheckDigit", 0);
  saved.Put("Text1", "ABC");
  const std::string path = Path("VomoSett.txt");
  ASSERT_FALSE(SaveSettings(saved, path));

  TestControls window;
  std::vector<std::string> pipelineRuns;
  window.rules = [&](TestControls& w, std::string_view control) {
    if (control == "List1") w.Put("Combo6", w.TextOf("List1") == "Roll" ? "1" : w.TextOf("Combo6"));
    if (control == "Check8" || control == "Check9") w.Put("Check16", w.CheckOf("Check8") == 1 || w.CheckOf("Check9") == 1);
    if (control == "ctype" || control == "CheckDigit" || control == "Text1") {
      pipelineRuns.push_back(w.TextOf("ctype") + "/" + std::to_string(w.CheckOf("CheckDigit")) + "/" + w.TextOf("Text1"));
    }
  };
  ASSERT_EQ(RestoreSettings(window, path), RestoreOutcome::Restored);
  EXPECT_EQ(window.SetControls(), ControlsInFileOrder());
  EXPECT_EQ(window.TextOf("Combo6"), "1");  // the roll rule overrides the saved page count
  EXPECT_EQ(window.CheckOf("Check16"), 0);  // the saved strike-through wins over the rule
  EXPECT_EQ(pipelineRuns, (std::vector<std::string>{"Code 128 - type B/1/", "Code 128 - type B/0/",
                                                    "Code 128 - type B/0/ABC"}));
}

TEST_F(SettingsFileTest, ShortAndEmptyFilesEmptyTheFieldsThatAreMissing) {
  // 69 values: the barcode text becomes empty.
  TestControls window;
  window.Put("Text1", "typed since");
  const std::string without70 = kLoadedWindowLine.substr(0, kLoadedWindowLine.rfind(','));
  const std::string path = Path("VomoSett.txt");
  WriteFile(path, without70 + "\r\n");
  ASSERT_EQ(RestoreSettings(window, path), RestoreOutcome::Restored);
  EXPECT_EQ(window.TextOf("Text1"), "");
  EXPECT_EQ(Saved(window), Saved(TestControls()));
  EXPECT_EQ(window.SetControls(), ControlsInFileOrder());

  // One empty line, or no bytes at all: every text empty, every box clear.
  for (const std::string bytes : {"\r\n", ""}) {
    TestControls emptied = RestoreFrom(bytes);
    EXPECT_EQ(emptied.SetControls(), ControlsInFileOrder());
    for (const SettingsField& f : SettingsFields()) {
      if (f.kind == FieldKind::Text) {
        EXPECT_EQ(emptied.TextOf(f.control), "") << f.control;
      } else {
        EXPECT_EQ(emptied.CheckOf(f.control), 0) << f.control;
      }
    }
  }
}

TEST_F(SettingsFileTest, CheckValuesSetTheBoxOnlyWhenTheyComeToZeroOneOrTwo) {
  const struct {
    const char* value;  // as the file holds it, in the place of Coy (Check25, default 1)
    int expected;       // -1: the box is left as it was and not set
  } cases[] = {
      {"2", 2},     {"0", 0},       {"", 0},        {"  ", 0},       {"1.5", 2},     {"2.5", 2},
      {"0.5", 0},   {"-0.4", 0},    {"2.4", 2},     {"1e0", 1},      {"2  ", 2},     {"\"1\"", 1},
      {"\" 2 \"", 2}, {"\"0\"x", 0}, {"7", -1},     {"3", -1},       {"-1", -1},     {"2.6", -1},
      {"x", -1},    {"\"\"", -1},   {"\"one\"", -1}, {"1 1", -1},    {"1e999", -1},  {"\t1", -1},
  };
  const std::string head = kLoadedWindowLine.substr(0, kLoadedWindowLine.find(",1,"));  // fields 1 to 8
  for (const auto& c : cases) {
    TestControls window;
    window.Put("Check25", 1);
    const std::string path = Path("VomoSett.txt");
    WriteFile(path, head + "," + c.value + ",0\r\n");
    ASSERT_EQ(RestoreSettings(window, path), RestoreOutcome::Restored);
    EXPECT_EQ(window.SetsOf("Check25") > 0, c.expected >= 0) << c.value;
    EXPECT_EQ(window.CheckOf("Check25"), c.expected >= 0 ? c.expected : 1) << c.value;
    EXPECT_EQ(window.CheckOf("Check3"), 0) << c.value;  // the next box is still in its place
  }
}

TEST_F(SettingsFileTest, ABareNumberInATextFieldBecomesItsDecimalText) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"500", "500"}, {"1.5", "1.5"}, {"007", "7"},   {"+2", "2"},    {"-0", "0"},      {"1e3", "1000"},
      {".5", "0.5"},  {"5.", "5"},    {"0.1", "0.1"}, {"1e21", "1e+21"}, {"abc  ", "abc"}, {"1e999", "1e999"},
  };
  for (const auto& c : cases) {
    TestControls window = RestoreFrom(std::string(c.value) + ",\"x\"");
    EXPECT_EQ(window.TextOf("Text6"), c.text) << c.value;
    EXPECT_EQ(window.TextOf("Text8"), "x") << c.value;
  }
}

TEST_F(SettingsFileTest, AnyLineEndsBetweenTheValues) {
  TestControls saved;
  saved.Put("Text16", "Corner Shop");
  saved.Put("List1", "Roll");
  saved.Put("Check21", 1);
  saved.Put("Text1", "HELLO");
  const std::string line = FormatSettingsLine(saved);
  const std::string body = line.substr(0, line.size() - 2);
  for (const std::string separator : {"\n", "\r", "\r\n"}) {
    // Each value on a line of its own, and the line ends alone as well.
    std::string bytes;
    for (char c : body) bytes += c == ',' ? separator : std::string(1, c);
    for (const std::string& text : {bytes, bytes + separator, body + separator}) {
      TestControls window = RestoreFrom(text);
      EXPECT_EQ(Saved(window), Saved(saved)) << "line end of " << separator.size() << " characters";
    }
  }
}

TEST_F(SettingsFileTest, GarbageNeverBreaksTheRestore) {
  std::mt19937 random(7);
  for (int n = 0; n < 50; ++n) {
    std::string bytes(random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (n % 5 == 0) bytes.insert(0, kLoadedWindowLine.substr(0, random() % kLoadedWindowLine.size()));
    TestControls window = RestoreFrom(bytes);
    // Every text field is set, each once and in order; boxes only to 0, 1 or 2 (the fake checks).
    std::vector<std::string> texts;
    for (const TestControls::Use& set : window.sets) {
      if (window.FindText(set.control)) texts.push_back(set.control);
    }
    std::vector<std::string> expected;
    for (const SettingsField& f : SettingsFields()) {
      if (f.kind == FieldKind::Text) expected.emplace_back(f.control);
    }
    EXPECT_EQ(texts, expected);
  }
}

TEST_F(SettingsFileTest, FiftyMegabyteLinesAreReadOnlyAsFarAsTheyAreNeeded) {
  const std::string body = kLoadedWindowLine.substr(0, kLoadedWindowLine.size() - 2);
  const std::size_t size = 50u << 20;
  const std::string path = Path("VomoSett.txt");
  {
    // 70 values, then 50 MB more of them on the same line.
    std::string bytes = body;
    bytes.reserve(size + body.size());
    while (bytes.size() < size) bytes += ",\"more\",1";
    WriteFile(path, bytes);
    TestControls window;
    window.Put("Text1", "typed");
    ASSERT_EQ(RestoreSettings(window, path), RestoreOutcome::Restored);
    EXPECT_EQ(Saved(window), Saved(TestControls()));
  }
  {
    // The 70th value opens a quote that never closes: it runs to the end of the file.
    std::string bytes = body.substr(0, body.size() - 2) + "\"";
    bytes.resize(size, 'y');
    WriteFile(path, bytes);
    TestControls window;
    ASSERT_EQ(RestoreSettings(window, path), RestoreOutcome::Restored);
    EXPECT_EQ(window.TextOf("Text6"), "500");
    EXPECT_EQ(window.TextOf("ctype"), "Code 39");
    EXPECT_EQ(window.TextOf("Text1").size(), size - body.size() + 1);
  }
}

TEST_F(SettingsFileTest, NothingIsTouchedWhenNoFileCanBeOpened) {
  fs::create_directory(Path("dir"));
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);  // would hang a reader that waits for a writer
  WriteFile(Path("unreadable"), kLoadedWindowLine);
  ::chmod(Path("unreadable").c_str(), 0);
  std::vector<std::string> paths = {Path("missing"), Path("dir"), Path("dangling"), Path("pipe"),
                                    Path("dir/missing")};
  if (::access(Path("unreadable").c_str(), R_OK) != 0) paths.push_back(Path("unreadable"));  // root reads anyway
  for (const std::string& path : paths) {
    TestControls window;
    EXPECT_EQ(RestoreSettings(window, path), RestoreOutcome::NotOpened) << path;
    EXPECT_TRUE(window.sets.empty()) << path;
  }
}

// The default name is resolved against the working directory of the moment.
TEST_F(SettingsFileTest, TheDefaultFileIsInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  TestControls saved;
  saved.Put("Text2", "here");
  const bool ok = !SaveSettings(saved);
  TestControls window;
  const RestoreOutcome outcome = RestoreSettings(window);
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(outcome, RestoreOutcome::Restored);
  EXPECT_EQ(window.TextOf("Text2"), "here");
  EXPECT_EQ(ReadFile(Path("VomoSett.txt")), FormatSettingsLine(saved));
}

// --- Saving faults ---

TEST_F(SettingsFileTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
  TestControls window;
  window.Put("Text1", "new");

  // A directory that does not exist.
  const std::string nowhere = Path("no/such/VomoSett.txt");
  MaybeProblem result = SaveSettings(window, nowhere);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, nowhere + " could not be written: No such file or directory");

  // A directory where the file should be: it stays, and no temporary file is left.
  fs::create_directory(Path("VomoSett.txt"));
  result = SaveSettings(window, Path("VomoSett.txt"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, Path("VomoSett.txt") + " could not be written: Is a directory");
  EXPECT_EQ(Listing(), std::set<std::string>{"VomoSett.txt"});
  EXPECT_TRUE(fs::is_directory(Path("VomoSett.txt")));
}

// A write that fails part way (here at a file size limit; a full disk alike) leaves the old
// file and no half-written one.
TEST_F(SettingsFileTest, AWriteThatFailsPartWayKeepsTheOldFile) {
  const std::string path = Path("VomoSett.txt");
  WriteFile(path, "old\r\n");
  TestControls window;
  window.Put("Text1", std::string(256 * 1024, 'n'));

  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 64 * 1024;
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending us
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const MaybeProblem result = SaveSettings(window, path);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, path + " could not be written: File too large");
  EXPECT_EQ(ReadFile(path), "old\r\n");
  EXPECT_EQ(Listing(), std::set<std::string>{"VomoSett.txt"});
}

// Root writes into read-only directories all the same, so as root the save runs in a child
// process that has become the unprivileged user "nobody" and reports what it saw.
MaybeProblem SaveAsOrdinaryUser(SettingsControls& window, const std::string& path) {
  if (::geteuid() != 0) return SaveSettings(window, path);
  int pipe[2];
  if (::pipe(pipe) != 0) return Problem{Problem::Reason::Output, "no pipe"};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return Problem{Problem::Reason::Output, "no child process"};
  }
  if (child == 0) {
    ::close(pipe[0]);
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const MaybeProblem result = SaveSettings(window, path);
    const std::string report = result ? "0" + result->text : "1";
    const bool written = ::write(pipe[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(pipe[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
    return Problem{Problem::Reason::Output, "the child could not save as nobody"};
  if (report[0] == '1') return std::nullopt;
  return Problem{Problem::Reason::Output, report.substr(1)};
}

TEST_F(SettingsFileTest, AReadOnlyDirectoryKeepsTheOldFile) {
  const std::string path = Path("VomoSett.txt");
  WriteFile(path, "old\r\n");
  ::chmod(dir_.c_str(), 0555);
  TestControls window;
  window.Put("Text16", "new");
  const MaybeProblem result = SaveAsOrdinaryUser(window, path);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, path + " could not be written: Permission denied");
  EXPECT_EQ(ReadFile(path), "old\r\n");
  EXPECT_EQ(Listing(), std::set<std::string>{"VomoSett.txt"});
  EXPECT_EQ(window.TextOf("Text16"), "new");
}

// A disk that is really full: a tiny file system of its own, where the old file fits and the
// new one does not. Mounting needs the right to mount; the file-size limit above stands in
// for a full disk where that right is missing.
TEST_F(SettingsFileTest, AFullDiskKeepsTheOldFile) {
  const std::string disk = Path("disk");
  fs::create_directory(disk);
  if (::mount("tagwright-full", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "no right to mount a file system here: " << std::strerror(errno);
  const std::string path = disk + "/VomoSett.txt";
  WriteFile(path, kLoadedWindowLine);
  TestControls window;
  window.Put("Text1", std::string(64 * 1024, 'n'));
  const MaybeProblem result = SaveSettings(window, path);
  const std::string after = ReadFile(path);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(disk)) left.insert(entry.path().filename().string());
  ::umount2(disk.c_str(), MNT_DETACH);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, path + " could not be written: No space left on device");
  EXPECT_EQ(after, kLoadedWindowLine);
  EXPECT_EQ(left, std::set<std::string>{"VomoSett.txt"});
  EXPECT_EQ(window.TextOf("Text1").size(), 64u * 1024);
}

TEST_F(SettingsFileTest, TheFileKeepsItsPermissionsAndALinkStaysALink) {
  TestControls window;
  const std::string path = Path("VomoSett.txt");
  ASSERT_FALSE(SaveSettings(window, path));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0666 & ~mask));  // as a plain create gives

  ::chmod(path.c_str(), 0640);
  ASSERT_FALSE(SaveSettings(window, path));
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0640));

  fs::create_directory(Path("shared"));
  fs::create_symlink(Path("shared/settings.txt"), Path("link"));
  WriteFile(Path("shared/settings.txt"), "old\r\n");
  ASSERT_FALSE(SaveSettings(window, Path("link")));
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_EQ(ReadFile(Path("shared/settings.txt")), kLoadedWindowLine);
  EXPECT_EQ(Listing(), (std::set<std::string>{"VomoSett.txt", "link", "shared"}));
}

// A save killed at any moment leaves the old file or the new one, whole. A child process saves
// a large line over and over; the parent kills it at random moments, a few hundred times.
TEST_F(SettingsFileTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
  const std::string path = Path("VomoSett.txt");
  TestControls oldWindow;
  oldWindow.Put("Text16", "old");
  TestControls newWindow;
  newWindow.Put("Text16", "new");
  newWindow.Put("Text1", std::string(512 * 1024, 'n'));
  const std::string oldBytes = FormatSettingsLine(oldWindow);
  const std::string newBytes = FormatSettingsLine(newWindow);

  // The kills should fall anywhere within one save, so their moments spread over about twice
  // its length on this machine (a calibration, not a measure of speed).
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(SaveSettings(newWindow, path));
  const auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start).count() / 3;
  std::uniform_int_distribution<long> delay(0, 2 * saveMicros + 200);

  std::mt19937 random(99);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 300; ++round) {
    WriteFile(path, oldBytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        if (SaveSettings(newWindow, path)) ::_exit(1);
      }
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed";
    const std::string now = ReadFile(path);
    if (now == oldBytes) {
      ++sawOld;
    } else {
      ASSERT_EQ(now.size(), newBytes.size()) << "round " << round;
      ASSERT_TRUE(now == newBytes) << "round " << round;
      ++sawNew;
    }
    // A killed save leaves its temporary file; nothing else may appear.
    for (const std::string& name : Listing()) {
      if (name == "VomoSett.txt") continue;
      ASSERT_EQ(name.rfind(".VomoSett.txt.", 0), 0u) << name;
      fs::remove(Path(name));
    }
  }
  std::cout << "kills that left the old file: " << sawOld << ", the new one: " << sawNew << ", save " << saveMicros << " us\n";
}

}  // namespace
}  // namespace tagwright
