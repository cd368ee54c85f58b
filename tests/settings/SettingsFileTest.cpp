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
#include <functional>
#include <optional>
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

// A value as the tables below write it: E (empty), T<text>, N<number>, or S (too long, skipped).
std::string Describe(const SettingsValue& v) {
  if (v.tooLong) return v.kind == SettingsValue::Empty && v.text.empty() ? "S" : "S?";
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

// The values of kLoadedWindowLine, each as written, and a line of such values.
std::vector<std::string> LoadedWindowValues() {
  std::vector<std::string> values;
  const std::string body = kLoadedWindowLine.substr(0, kLoadedWindowLine.size() - 2);
  for (std::size_t at = 0;;) {
    const std::size_t comma = body.find(',', at);  // no value of that line holds a comma
    values.push_back(body.substr(at, comma - at));
    if (comma == std::string::npos) return values;
    at = comma + 1;
  }
}
std::string Joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to,
                   const std::string& lineEnd = "\r\n") {
  std::string line;
  for (auto v = from; v != to; ++v) line += (v == from ? "" : ",") + *v;
  return line + lineEnd;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long MemoryKiB(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  }
  return -1;
}

// Runs `work` in a child process and gives the text it returns, or nothing when the child did
// not end normally. What the child does to its memory, its limits or its rights stays there.
std::optional<std::string> InChildProcess(const std::function<std::string()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipe[0]);
    const std::string report = work();
    const bool written = ::write(pipe[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(pipe[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return report;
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

// Each field knows the caption by which the window shows its box, so that a sentence can name
// the box; the 35 boxes of the font table are named by their column and their row.
TEST(SettingsFieldsTest, EveryBoxIsNamedByItsCaption) {
  int fontTable = 0;
  for (const SettingsField& f : SettingsFields()) {
    EXPECT_FALSE(f.caption.empty()) << f.field;
    if (!f.line.empty()) ++fontTable;
  }
  EXPECT_EQ(fontTable, 35);
  const struct {
    const char* name;  // a field's or its control's
    const char* box;
  } cases[] = {
      {"LSM", R"-("Left Start Margin (twips)")-"},   {"Combo4", R"-("# Impressions down")-"},
      {"Text2", R"-("Item  Name")-"},                {"FC1", R"-("Font Color" of Item Name)-"},
      {"Combo13", R"-("Font Size" of Script)-"},     {"FN5", R"-("Font Name" of Barcode)-"},
      {"Check22", R"-("Italic?" of Item Name)-"},    {"Check21", R"-("Italic?" of Barcode)-"},
      {"BF3", R"-("Bold?" of Normal Price)-"},       {"Text11", R"-("Special Price Excl Tax")-"},
      {"T1", R"-("Barcode Type")-"},                 {"Combo27", R"-("Combo27")-"},  // not saved: its own name
  };
  for (const auto& c : cases) EXPECT_EQ(BoxName(c.name), c.box) << c.name;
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

// A value longer than the reader's limit is skipped: it reads as empty, is marked so, and the
// values after it keep their places, however the bytes come in pieces.
TEST(ParseSettingsLineTest, AValueLongerThanTheLimitIsSkippedAndTheRestKeepTheirPlaces) {
  const struct {
    std::string bytes;
    std::vector<std::string> first;
  } cases[] = {
      {R"("abcd",x)", {"Tabcd", "Tx"}},
      {R"("abcde",x)", {"S", "Tx"}},
      {R"("",x)", {"T", "Tx"}},
      {"abcd,1234,12345,x", {"Tabcd", "N1234", "S", "Tx"}},
      {"abc  ,x", {"S", "Tx"}},  // a bare value counts as written, blanks before the comma too
      {"  abcd,x", {"Tabcd", "Tx"}},  // blanks before a value are no part of it
      {R"("ab"cdefgh,x)", {"Tab", "Tx"}},  // skipped after a quote, as ever
      {"\"abcdefgh", {"S"}},  // a quote that never closes
      {"abcdefgh", {"S"}},    // nor any line end
      {"\"abcde\"\r\n\"abcd\"\r\nabcdefgh\r\n5", {"S", "Tabcd", "S", "N5"}},
  };
  for (const auto& c : cases) {
    for (std::size_t size : {1u, 2u, 3u, 100u}) {
      SettingsReader reader(4);
      for (std::size_t at = 0; at < c.bytes.size(); at += size) {
        if (!reader.Feed(std::string_view(c.bytes).substr(at, size))) break;
      }
      EXPECT_EQ(DescribeAll(reader.Finish()), Padded(c.first)) << '"' << c.bytes << "\" in pieces of " << size;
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
    // The 70th value opens a quote that never closes: it runs to the end of the file, and is
    // longer than any value is kept.
    std::string bytes = body.substr(0, body.size() - 2) + "\"";
    bytes.resize(size, 'y');
    WriteFile(path, bytes);
    TestControls window;
    window.Put("Text1", "typed");
    std::vector<const SettingsField*> skipped;
    ASSERT_EQ(RestoreSettings(window, path, &skipped), RestoreOutcome::Restored);
    EXPECT_EQ(window.TextOf("Text6"), "500");
    EXPECT_EQ(window.TextOf("ctype"), "Code 39");
    EXPECT_EQ(window.TextOf("Text1"), "");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0]->control, "Text1");
  }
}

// The longest value that is kept, and one byte more, in a text field between others.
TEST_F(SettingsFileTest, AValueUpToTheLimitIsKeptAndALongerOneIsSkippedAndReported) {
  const std::vector<std::string> values = LoadedWindowValues();
  for (const std::size_t length : {kMostSettingsValueBytes, kMostSettingsValueBytes + 1}) {
    SCOPED_TRACE(length);
    std::vector<std::string> changed = values;
    changed[1] = std::string(length, '7');                 // field 2, the top margin (Text8), bare
    changed[19] = "\"" + std::string(length, 'c') + "\"";  // field 20, the company (Text16)
    TestControls window;
    std::vector<const SettingsField*> skipped;
    WriteFile(Path("VomoSett.txt"), Joined(changed.begin(), changed.end()));
    ASSERT_EQ(RestoreSettings(window, Path("VomoSett.txt"), &skipped), RestoreOutcome::Restored);
    const bool kept = length <= kMostSettingsValueBytes;
    EXPECT_EQ(window.TextOf("Text8"), kept ? changed[1] : "");  // too many digits for a number: a text
    EXPECT_EQ(window.TextOf("Text16"), kept ? std::string(length, 'c') : "");
    std::vector<std::string> skippedFields;
    for (const SettingsField* f : skipped) skippedFields.emplace_back(f->field);
    EXPECT_EQ(skippedFields, kept ? std::vector<std::string>{} : (std::vector<std::string>{"TSM", "Company"}));
    // Everything else is in its place.
    TestControls expected;
    expected.Put("Text16", window.TextOf("Text16"));
    expected.Put("Text8", window.TextOf("Text8"));
    EXPECT_EQ(Saved(window), Saved(expected));
  }
}

// A value that never ends, in a file of a gigabyte, is passed over with little memory. The
// file is sparse (its middle reads as NUL bytes without taking disk space); the restore runs
// in a child process, so that the peak memory measured is that of this restore alone.
TEST_F(SettingsFileTest, AGigabyteValueIsPassedOverWithinLittleMemory) {
  constexpr off_t kGigabyte = off_t{1} << 30;
  const std::vector<std::string> values = LoadedWindowValues();
  const std::string path = Path("VomoSett.txt");
  const struct {
    const char* what;
    std::string head;  // before the gigabyte
    std::string tail;  // after it
    std::string skipped;
  } cases[] = {
      // The company opens a quote, and closes it a gigabyte later; the values after it follow.
      {"quoted, in the middle", Joined(values.begin(), values.begin() + 19, ",\"Corner"),
       "\"," + Joined(values.begin() + 20, values.end()), "Company"},
      // The barcode text, bare and last, with no line end.
      {"bare, at the end", Joined(values.begin(), values.end() - 1, ",ABC"), "", "Text1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, c.head.data(), c.head.size()), static_cast<ssize_t>(c.head.size()));
      ASSERT_EQ(::ftruncate(fd, kGigabyte), 0);
      ASSERT_EQ(::pwrite(fd, c.tail.data(), c.tail.size(), kGigabyte), static_cast<ssize_t>(c.tail.size()));
      ASSERT_EQ(::close(fd), 0);
    }
    ASSERT_GE(fs::file_size(path), static_cast<std::uintmax_t>(kGigabyte));

    const std::optional<std::string> report = InChildProcess([&] {
      const long before = MemoryKiB("VmRSS");
      TestControls window;
      std::vector<const SettingsField*> skipped;
      const bool restored = RestoreSettings(window, path, &skipped) == RestoreOutcome::Restored;
      // The peak above what the child started with, then the restored line and what was skipped.
      std::string text = std::to_string(MemoryKiB("VmHWM") - before) + "\n" + (restored ? "restored" : "not") + "\n";
      for (const SettingsField* f : skipped) text += std::string(f->field) + " ";
      return text + "\n" + FormatSettingsLine(window);
    });
    ASSERT_TRUE(report) << "the restoring child failed";

    std::istringstream lines(*report);
    long peakKiB = -1;
    std::string restored, skipped, line;
    lines >> peakKiB;
    lines.ignore();
    std::getline(lines, restored);
    std::getline(lines, skipped);
    std::getline(lines, line, '\0');
    EXPECT_EQ(restored, "restored");
    EXPECT_EQ(skipped, c.skipped + " ");
    // Far below the file's size: a few values and the 64 KiB read buffer.
    EXPECT_GE(peakKiB, 0);
    EXPECT_LT(peakKiB, 100 * 1024) << "KiB more at the peak than before the restore";
    std::cout << c.what << ": " << peakKiB << " KiB more at the peak\n";
    // The values before and after the long one are in their places; it is empty, as the
    // loaded window has it.
    EXPECT_EQ(line, kLoadedWindowLine);
    fs::remove(path);
  }
}

// Memory that runs out while the file is read (here an address-space limit in a child
// process, smaller than the file's 70 long values) makes the file one that cannot be read:
// nothing is set, and no exception ends the program.
TEST_F(SettingsFileTest, MemoryRunningOutWhileReadingLeavesEveryControlAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would leave";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would leave";
#endif
#endif
  const std::string path = Path("VomoSett.txt");
  std::vector<std::string> values(kSettingsFieldCount, "\"" + std::string(kMostSettingsValueBytes, 'v') + "\"");
  WriteFile(path, Joined(values.begin(), values.end()));
  const std::optional<std::string> report = InChildProcess([&] {
    TestControls window;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(MemoryKiB("VmSize") + 16 * 1024) * 1024;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("no limit could be set");
    const RestoreOutcome outcome = RestoreSettings(window, path);
    return std::string(outcome == RestoreOutcome::Restored ? "restored" : "not opened") + ", " +
           std::to_string(window.sets.size()) + " set";
  });
  ASSERT_TRUE(report) << "the restoring child ended by an exception or a signal";
  EXPECT_EQ(*report, "not opened, 0 set");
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
  const std::optional<std::string> report = InChildProcess([&] {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const MaybeProblem result = SaveSettings(window, path);
    return result ? "0" + result->text : std::string("1");
  });
  if (!report || report->empty()) return Problem{Problem::Reason::Output, "the child could not save as nobody"};
  if ((*report)[0] == '1') return std::nullopt;
  return Problem{Problem::Reason::Output, report->substr(1)};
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
