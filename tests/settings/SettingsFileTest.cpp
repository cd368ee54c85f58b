#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

#include "TestFolder.h"
#include "common/Bytes.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsReader.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

// What a window that has been loaded and not touched writes: the new window's values, with
// "Code 39" that the loading puts into the symbology box. Written out by hand from the table
// of the window's fields, not from the program's own table.
const std::string kLoadedWindowLine = R"("500","500","2000","500","3","6","1","",1,1,1,1,1,1,0,0,0,1,0,)"
                                      R"("","","","","Inv No","excl tax","incl tax","","","","","","",)"
                                      R"("8","12","8","8","12","12","24","0","13","0","0","9","12","0",)"
                                      R"("Times New Roman","Arial","Arial","Arial","Arial","Arial","b28n",)"
                                      R"(0,0,0,0,1,1,0,0,1,0,0,0,0,0,"Code 39",1,"")"
                                      "\r\n";

// Every saved value of the settings, for comparing two of them.
std::vector<std::string> Saved(const TicketSettings& settings) {
  std::vector<std::string> values;
  for (const SettingsField& f : SettingsFields()) {
    values.push_back(f.kind == FieldKind::Text ? settings.TextAt(f) : std::to_string(settings.CheckAt(f)));
  }
  return values;
}

// The field names of a set of fields, in file order.
std::vector<std::string> Names(const FieldSet& fields) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    if (fields.test(i)) names.emplace_back(kRecordFields[i].field);
  }
  return names;
}

// The fields whose values differ between two settings: what the window shows anew when one
// becomes the other.
std::vector<std::string> Differing(const TicketSettings& a, const TicketSettings& b) {
  FieldSet differing;
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    const SettingsField& f = kRecordFields[i];
    differing.set(i, f.kind == FieldKind::Text ? a.TextAt(f) != b.TextAt(f) : a.CheckAt(f) != b.CheckAt(f));
  }
  return Names(differing);
}

// A value as the tables below write it: E (empty), T<text>, N<number>, or S (too long, skipped).
std::string Describe(const SettingsValue& v) {
  if (v.tooLong) return v.kind == SettingsValue::Empty && v.text.empty() ? "S" : "S?";
  switch (v.kind) {
    case SettingsValue::Empty: return "E";
    case SettingsValue::Text: return "T" + v.text;
    case SettingsValue::Number: return "N" + FormatFileNumber(v.number);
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

// Every test works in a folder of its own.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Restores the bytes through a file into a loaded window's settings; changed: where given,
  // what the restore says it changed.
  TicketSettings RestoreFrom(std::string_view bytes, FieldSet* changed = nullptr) {
    const std::string path = folder_.Write("VomoSett.txt", bytes);
    TicketSettings settings = TicketSettings::Loaded();
    const Restored restored = RestoreSettings(settings, path);
    EXPECT_EQ(restored.outcome, RestoreOutcome::Restored);
    if (changed != nullptr) *changed = restored.changed;
    return settings;
  }

  testing::TestFolder folder_{"settings"};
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
  } spots[] = {{"LSM", 1, "Text6"},        {"LorP", 8, "List1"},   {"Strikeout", 19, "Check16"},
               {"Invent", 24, "Text13"},   {"FS6", 36, "Combo13"}, {"FN5", 53, "Combo1"},
               {"Check21", 67, "Check21"}, {"T1", 68, "ctype"},    {"Text1", 70, "Text1"},
               {"AutoCount", 0, "Combo27"}};  // the window's own, beyond the file
  for (const auto& s : spots) {
    const SettingsField* f = FindSettingsField(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    EXPECT_EQ(f->number, s.number) << s.name;
    EXPECT_EQ(f->control, s.control) << s.name;
  }
  EXPECT_EQ(FindSettingsField("fn5"), nullptr);      // names are case-sensitive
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
      {"LSM", R"-("Left Start Margin (twips)")-"},
      {"Combo4", R"-("# Impressions down")-"},
      {"Text2", R"-("Item  Name")-"},
      {"FC1", R"-("Font Color" of Item Name)-"},
      {"Combo13", R"-("Font Size" of Script)-"},
      {"FN5", R"-("Font Name" of Barcode)-"},
      {"Check22", R"-("Italic?" of Item Name)-"},
      {"Check21", R"-("Italic?" of Barcode)-"},
      {"BF3", R"-("Bold?" of Normal Price)-"},
      {"Text11", R"-("Special Price Excl Tax")-"},
      {"T1", R"-("Barcode Type")-"},
      // The auto-count is the window's own, not saved, and named all the same.
      {"AutoCount", R"-("Inventory item count before auto-change")-"},
      {"Check27", R"-("Check27")-"},  // no field: its own name
  };
  for (const auto& c : cases) EXPECT_EQ(BoxName(c.name), c.box) << c.name;
}

// --- Writing ---

TEST_F(SettingsFileTest, LoadedWindowWritesTheKnownLineAndTheSameBytesAgain) {
  const TicketSettings settings = TicketSettings::Loaded();
  EXPECT_EQ(FormatSettingsLine(settings).bytes, kLoadedWindowLine);

  const std::string path = folder_.Path("VomoSett.txt");
  ASSERT_FALSE(SaveSettings(settings, path).problem);
  const std::string first = folder_.Read(path);
  ASSERT_FALSE(SaveSettings(settings, path).problem);
  EXPECT_EQ(folder_.Read(path), first);
  EXPECT_EQ(first, kLoadedWindowLine);
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"VomoSett.txt"});  // no temporary file left behind

  // Before the loading, the symbology box is still empty.
  EXPECT_NE(FormatSettingsLine(TicketSettings())
                .bytes.find(R"(0,"",1,"")"
                            "\r\n"),
            std::string::npos);
}

// The settings' texts are UTF-8 and the file's Windows-1252: each letter is written as its
// byte and read back as the same letter.
TEST_F(SettingsFileTest, TextsComeBackUnchangedAndAQuoteComesBackAsCharacter148) {
  TicketSettings saved = TicketSettings::Loaded();
  const std::string closingQuote = "\xE2\x80\x9D";  // character 148 of Windows-1252
  const struct {
    TextField field;
    std::string text;
    std::string restored;
  } texts[] = {
      {fields::Company, "Smith, Jones & Co", "Smith, Jones & Co"},
      {fields::Text2, "  two blanks either side  ", "  two blanks either side  "},
      {fields::Text4, "12\", 3-pack", "12" + closingQuote + ", 3-pack"},
      {fields::Script, "\"", closingQuote},
      {fields::Text9,
       "\xE2\x82\xAC"
       "12,50",
       "\xE2\x82\xAC"
       "12,50"},                                                                     // €12,50
      {fields::Text10, "\xC2\xA3\xC3\xBF\xC2\xA0\t", "\xC2\xA3\xC3\xBF\xC2\xA0\t"},  // £ÿ, a no-break space, a tab
      {fields::LorP, "Landscape", "Landscape"},
      {fields::Text1, "a,b\r\nc", "a,b\r\nc"},
  };
  for (const auto& t : texts) saved.Set(t.field, t.text);
  saved.Set(fields::SPET, 2);
  saved.Set(fields::Coy, 0);
  saved.Set(fields::CheckDigit, 2);

  const std::string path = folder_.Path("VomoSett.txt");
  const SaveOutcome outcome = SaveSettings(saved, path);
  ASSERT_FALSE(outcome.problem);
  EXPECT_TRUE(outcome.lost.empty());
  const std::string line = folder_.Read(path);
  const std::string quote148 = Bytes({148});
  EXPECT_NE(line.find(R"("12)" + quote148 + R"(, 3-pack",)"), std::string::npos);
  EXPECT_NE(line.find(R"(,")" + quote148 + R"(",)"), std::string::npos);
  EXPECT_NE(line.find("\"" + Bytes({128, '1', '2', ',', '5', '0'}) + "\""), std::string::npos);
  EXPECT_NE(line.find("\"" + Bytes({163, 255, 160, 9}) + "\""), std::string::npos);

  TicketSettings restored = TicketSettings::Loaded();
  ASSERT_EQ(RestoreSettings(restored, path).outcome, RestoreOutcome::Restored);
  for (const auto& t : texts) EXPECT_EQ(restored.Text(t.field), t.restored) << t.field.Table().field;
  // Everything else, the fields after the quotes included, is where it was.
  for (const auto& t : texts) saved.Set(t.field, t.restored);
  EXPECT_EQ(Saved(restored), Saved(saved));
}

// A letter that Windows-1252 lacks is written as "?", and the save says which letters of which
// box were lost, each once; the other boxes keep theirs.
TEST_F(SettingsFileTest, LettersBeyondWindows1252AreSavedAsQuestionMarksAndSaid) {
  TicketSettings saved = TicketSettings::Loaded();
  saved.Set(fields::Company,
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA \xC5\x81\xC3\xB3"
            "d\xC5\xBA");                        // Łódź Łódź
  saved.Set(fields::Text2, "Caf\xC3\xA9");       // Café
  saved.Set(fields::Script, "\xE2\x9C\x93 ok");  // ✓ ok
  const std::string path = folder_.Path("VomoSett.txt");
  const SaveOutcome outcome = SaveSettings(saved, path);
  ASSERT_FALSE(outcome.problem);
  std::vector<std::pair<std::string, std::string>> lost;
  for (const LostLetters& l : outcome.lost) lost.emplace_back(l.field->field, l.letters);
  EXPECT_EQ(lost, (std::vector<std::pair<std::string, std::string>>{{"Company", "\xC5\x81\xC5\xBA"},
                                                                    {"Script", "\xE2\x9C\x93"}}));
  const std::string line = folder_.Read(path);
  EXPECT_NE(line.find(R"(,"?)" + Bytes({243}) + "d? ?" + Bytes({243}) + R"(d?",)"), std::string::npos);
  EXPECT_NE(line.find(R"(,"Caf)" + Bytes({233}) + R"(",)"), std::string::npos);
  EXPECT_NE(line.find(R"(,"? ok",)"), std::string::npos);
  EXPECT_EQ(FormatSettingsLine(saved).bytes, line);

  // A save that fails says no lost letters: nothing was written.
  const SaveOutcome failed = SaveSettings(saved, folder_.Path("no/such/VomoSett.txt"));
  EXPECT_TRUE(failed.problem);
  EXPECT_TRUE(failed.lost.empty());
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
      {"0", "N0"},         {"007", "N7"},       {"-1.5", "N-1.5"}, {"+2", "N2"},    {".5", "N0.5"},  {"5.", "N5"},
      {"1e3", "N1000"},    {"1E-2", "N0.01"},   {"2.5e+1", "N25"}, {"-0", "N0"},    {"7   ", "N7"},  {"1e21", "N1e+21"},
      {"1e", "T1e"},       {"1.2.3", "T1.2.3"}, {"--1", "T--1"},   {"1 2", "T1 2"}, {"inf", "Tinf"}, {"nan", "Tnan"},
      {"0x10", "T0x10"},   {"1e999", "T1e999"}, {".", "T."},       {"-", "T-"},     {"e5", "Te5"},   {"1d5", "T1d5"},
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
  EXPECT_TRUE(reader.Feed(",70"));  // the 70th might still go on
  EXPECT_FALSE(reader.Feed(","));   // now it is complete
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
      {"abc  ,x", {"S", "Tx"}},            // a bare value counts as written, blanks before the comma too
      {"  abcd,x", {"Tabcd", "Tx"}},       // blanks before a value are no part of it
      {R"("ab"cdefgh,x)", {"Tab", "Tx"}},  // skipped after a quote, as ever
      {"\"abcdefgh", {"S"}},               // a quote that never closes
      {"abcdefgh", {"S"}},                 // nor any line end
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
  const std::string file = R"("720","360","2880","1440","4","8","2","Landscape",1,0,1,1,1,1,1,0,2,1,1,)"
                           R"("Corner Shop","Earl Grey Tea 250g","A-1043","Fresh today!","Item","ex VAT","inc VAT",)" +
                           std::string("\"") + Bytes({163}) + "3.29\",\"" + Bytes({163}) +
                           "3.95\",\"Retail Price\",\"" + Bytes({128}) +
                           R"(2.99","3.59","Special Price",)"
                           R"("10","14","8","10","16","16","28","0","1","8","5","4","12","0",)"
                           R"("Times New Roman","Arial","Arial","Courier New","Arial Black","Arial","b28n",)"
                           R"(1,1,0,0,1,1,0,0,1,0,1,0,0,0,"EAN-13",0,"501234567890")"
                           "\r\n";
  FieldSet changed;
  const TicketSettings settings = RestoreFrom(file, &changed);
  EXPECT_EQ(settings.Text(fields::LorP), "Landscape");
  EXPECT_EQ(settings.Text(fields::Text9),
            "\xC2\xA3"
            "3.29");  // £
  EXPECT_EQ(settings.Text(fields::Text11),
            "\xE2\x82\xAC"
            "2.99");  // €
  EXPECT_EQ(settings.Check(fields::SPText), 2);
  EXPECT_EQ(settings.Text(fields::FN6), "Courier New");
  EXPECT_EQ(settings.Check(fields::IF6), 1);
  EXPECT_EQ(settings.Text(fields::T1), "EAN-13");
  EXPECT_EQ(settings.Check(fields::CheckDigit), 0);
  EXPECT_EQ(settings.Text(fields::Text1), "501234567890");
  EXPECT_EQ(FormatSettingsLine(settings).bytes, file);  // and it writes the same bytes back
  // It says what it changed, so that the window shows those boxes anew.
  EXPECT_EQ(Names(changed), Differing(TicketSettings::Loaded(), settings));
}

// The values are set in file order, each with the rules it raises, so that a rule's effect on
// a field saved before it stands, and a field saved after it keeps its own value.
TEST_F(SettingsFileTest, ValuesArriveInFileOrderSoTheWindowRulesComeOutRight) {
  std::vector<std::string> values = LoadedWindowValues();
  values[6] = R"("4")";                   // the pages (7) ...
  values[7] = R"("Roll")";                // ... before the orientation (8)
  values[14] = "1";                       // special price excl tax (15) on ...
  values[18] = "0";                       // ... yet strike-through (19) cleared after it
  values[67] = R"("Code 128 - type B")";  // the barcode: symbology, check digits and text
  values[68] = "0";
  values[69] = R"("ABC")";
  const std::string path = folder_.Path("VomoSett.txt");
  folder_.Write(path, Joined(values.begin(), values.end()));

  TicketSettings settings = TicketSettings::Loaded();
  const Restored restored = RestoreSettings(settings, path);
  ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
  EXPECT_EQ(settings.Text(fields::LorP), "Roll");
  EXPECT_EQ(settings.Text(fields::NoOfPages), "1");  // the roll rule overrides the saved page count
  EXPECT_EQ(settings.Check(fields::SPET), 1);
  EXPECT_EQ(settings.Check(fields::Strikeout), 0);  // the saved strike-through wins over the rule
  EXPECT_EQ(settings.Text(fields::T1), "Code 128 - type B");
  EXPECT_EQ(settings.Check(fields::CheckDigit), 0);
  EXPECT_EQ(settings.Text(fields::Text1), "ABC");
  // The barcode's three fields are said changed, so that the window encodes the barcode anew.
  for (const auto field : {fields::T1.index, fields::CheckDigit.index, fields::Text1.index})
    EXPECT_TRUE(restored.changed.test(field)) << kRecordFields[field].field;
}

TEST_F(SettingsFileTest, ShortAndEmptyFilesEmptyTheFieldsThatAreMissing) {
  // 69 values: the barcode text becomes empty.
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Text1, "typed since");
  const std::string without70 = kLoadedWindowLine.substr(0, kLoadedWindowLine.rfind(','));
  const std::string path = folder_.Path("VomoSett.txt");
  folder_.Write(path, without70 + "\r\n");
  const Restored restored = RestoreSettings(settings, path);
  ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
  EXPECT_EQ(settings.Text(fields::Text1), "");
  EXPECT_EQ(Saved(settings), Saved(TicketSettings::Loaded()));
  EXPECT_EQ(Names(restored.changed), std::vector<std::string>{"Text1"});

  // One empty line, or no bytes at all: every text empty, every box clear.
  for (const std::string bytes : {"\r\n", ""}) {
    FieldSet changed;
    const TicketSettings emptied = RestoreFrom(bytes, &changed);
    for (const SettingsField& f : SettingsFields()) {
      if (f.kind == FieldKind::Text) {
        EXPECT_EQ(emptied.TextAt(f), "") << f.field;
      } else {
        EXPECT_EQ(emptied.CheckAt(f), 0) << f.field;
      }
    }
    EXPECT_EQ(Names(changed), Differing(TicketSettings::Loaded(), emptied));
  }
}

TEST_F(SettingsFileTest, CheckValuesSetTheBoxOnlyWhenTheyComeToZeroOneOrTwo) {
  const struct {
    const char* value;  // as the file holds it, in the place of Coy
    int expected;       // -1: the box is left as it was
  } cases[] = {
      {"2", 2},   {"0", 0},    {"", 0},    {"  ", 0},    {"1.5", 2},      {"2.5", 2},    {"0.5", 0},    {"-0.4", 0},
      {"2.4", 2}, {"1e0", 1},  {"2  ", 2}, {"\"1\"", 1}, {"\" 2 \"", 2},  {"\"0\"x", 0}, {"7", -1},     {"3", -1},
      {"-1", -1}, {"2.6", -1}, {"x", -1},  {"\"\"", -1}, {"\"one\"", -1}, {"1 1", -1},   {"1e999", -1}, {"\t1", -1},
  };
  const std::string head = kLoadedWindowLine.substr(0, kLoadedWindowLine.find(",1,"));  // fields 1 to 8
  const std::string path = folder_.Path("VomoSett.txt");
  for (const auto& c : cases) {
    folder_.Write(path, head + "," + c.value + ",0\r\n");
    // From each of the box's three states: a value that sets it gives its state whatever the
    // box held, one that does not leaves the box as it was.
    for (const int before : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.value) + " over " + std::to_string(before));
      TicketSettings settings = TicketSettings::Loaded();
      settings.Set(fields::Coy, before);
      const Restored restored = RestoreSettings(settings, path);
      ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
      const int after = c.expected >= 0 ? c.expected : before;
      EXPECT_EQ(settings.Check(fields::Coy), after);
      EXPECT_EQ(restored.changed.test(fields::Coy.index), after != before);
      EXPECT_EQ(settings.Check(fields::ItemName), 0);  // the next box is still in its place
    }
  }
}

TEST_F(SettingsFileTest, ABareNumberInATextFieldBecomesItsDecimalText) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"500", "500"}, {"1.5", "1.5"}, {"007", "7"},   {"+2", "2"},       {"-0", "0"},      {"1e3", "1000"},
      {".5", "0.5"},  {"5.", "5"},    {"0.1", "0.1"}, {"1e21", "1e+21"}, {"abc  ", "abc"}, {"1e999", "1e999"},
  };
  for (const auto& c : cases) {
    const TicketSettings settings = RestoreFrom(std::string(c.value) + ",\"x\"");
    EXPECT_EQ(settings.Text(fields::LSM), c.text) << c.value;
    EXPECT_EQ(settings.Text(fields::TSM), "x") << c.value;
  }
}

TEST_F(SettingsFileTest, AnyLineEndsBetweenTheValues) {
  TicketSettings saved = TicketSettings::Loaded();
  saved.Set(fields::Company, "Corner Shop");
  saved.Set(fields::LorP, "Roll");
  saved.Set(fields::Check21, 1);
  saved.Set(fields::Text1, "HELLO");
  const std::string line = FormatSettingsLine(saved).bytes;
  const std::string body = line.substr(0, line.size() - 2);
  for (const std::string separator : {"\n", "\r", "\r\n"}) {
    // Each value on a line of its own, and the line ends alone as well.
    std::string bytes;
    for (char c : body) bytes += c == ',' ? separator : std::string(1, c);
    for (const std::string& text : {bytes, bytes + separator, body + separator}) {
      const TicketSettings settings = RestoreFrom(text);
      EXPECT_EQ(Saved(settings), Saved(saved)) << "line end of " << separator.size() << " characters";
    }
  }
}

TEST_F(SettingsFileTest, GarbageNeverBreaksTheRestore) {
  // Every text starts as one that no file gives, so that a text the restore passed over shows.
  TicketSettings marked = TicketSettings::Loaded();
  const std::string mark = "not from the file";
  for (const SettingsField& f : SettingsFields()) {
    if (f.kind == FieldKind::Text) marked.SetAt(f, mark);
  }
  const std::string path = folder_.Path("VomoSett.txt");
  std::mt19937 random(7);
  for (int n = 0; n < 50; ++n) {
    std::string bytes(random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (n % 5 == 0) bytes.insert(0, kLoadedWindowLine.substr(0, random() % kLoadedWindowLine.size()));
    folder_.Write(path, bytes);
    TicketSettings settings = marked;
    ASSERT_EQ(RestoreSettings(settings, path).outcome, RestoreOutcome::Restored);
    // Every text field takes the file's value; every box holds 0, 1 or 2; and every letter
    // restored is one the file can keep again.
    for (const SettingsField& f : SettingsFields()) {
      if (f.kind == FieldKind::Text) {
        EXPECT_NE(settings.TextAt(f), mark) << f.field;
      } else {
        EXPECT_GE(settings.CheckAt(f), 0) << f.field;
        EXPECT_LE(settings.CheckAt(f), 2) << f.field;
      }
    }
    EXPECT_TRUE(FormatSettingsLine(settings).lost.empty());
  }
}

TEST_F(SettingsFileTest, FiftyMegabyteLinesAreReadOnlyAsFarAsTheyAreNeeded) {
  const std::string body = kLoadedWindowLine.substr(0, kLoadedWindowLine.size() - 2);
  const std::size_t size = 50u << 20;
  const std::string path = folder_.Path("VomoSett.txt");
  {
    // 70 values, then 50 MB more of them on the same line.
    std::string bytes = body;
    bytes.reserve(size + body.size());
    while (bytes.size() < size) bytes += ",\"more\",1";
    folder_.Write(path, bytes);
    TicketSettings settings = TicketSettings::Loaded();
    settings.Set(fields::Text1, "typed");
    ASSERT_EQ(RestoreSettings(settings, path).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Saved(settings), Saved(TicketSettings::Loaded()));
  }
  {
    // The 70th value opens a quote that never closes: it runs to the end of the file, and is
    // longer than any value is kept.
    std::string bytes = body.substr(0, body.size() - 2) + "\"";
    bytes.resize(size, 'y');
    folder_.Write(path, bytes);
    TicketSettings settings = TicketSettings::Loaded();
    settings.Set(fields::Text1, "typed");
    const Restored restored = RestoreSettings(settings, path);
    ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
    EXPECT_EQ(settings.Text(fields::LSM), "500");
    EXPECT_EQ(settings.Text(fields::T1), "Code 39");
    EXPECT_EQ(settings.Text(fields::Text1), "");
    ASSERT_EQ(restored.skipped.size(), 1u);
    EXPECT_EQ(restored.skipped[0]->field, "Text1");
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
    TicketSettings settings = TicketSettings::Loaded();
    folder_.Write("VomoSett.txt", Joined(changed.begin(), changed.end()));
    const Restored restored = RestoreSettings(settings, folder_.Path("VomoSett.txt"));
    ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
    const bool kept = length <= kMostSettingsValueBytes;
    EXPECT_EQ(settings.Text(fields::TSM), kept ? changed[1] : "");  // too many digits for a number: a text
    EXPECT_EQ(settings.Text(fields::Company), kept ? std::string(length, 'c') : "");
    std::vector<std::string> skippedFields;
    for (const SettingsField* f : restored.skipped) skippedFields.emplace_back(f->field);
    EXPECT_EQ(skippedFields, kept ? std::vector<std::string>{} : (std::vector<std::string>{"TSM", "Company"}));
    // Everything else is in its place.
    TicketSettings expected = TicketSettings::Loaded();
    expected.Set(fields::Company, settings.Text(fields::Company));
    expected.Set(fields::TSM, settings.Text(fields::TSM));
    EXPECT_EQ(Saved(settings), Saved(expected));
  }
}

// A value that never ends, in a file of a gigabyte, is passed over with little memory. The
// file is sparse (its middle reads as NUL bytes without taking disk space); the restore runs
// in a child process, so that the peak memory measured is that of this restore alone.
TEST_F(SettingsFileTest, AGigabyteValueIsPassedOverWithinLittleMemory) {
  constexpr off_t kGigabyte = off_t{1} << 30;
  const std::vector<std::string> values = LoadedWindowValues();
  const std::string path = folder_.Path("VomoSett.txt");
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
      TicketSettings settings = TicketSettings::Loaded();
      const Restored restored = RestoreSettings(settings, path);
      // The peak above what the child started with, then the restored line and what was skipped.
      std::string text = std::to_string(MemoryKiB("VmHWM") - before) + "\n" +
                         (restored.outcome == RestoreOutcome::Restored ? "restored" : "not") + "\n";
      for (const SettingsField* f : restored.skipped) text += std::string(f->field) + " ";
      return text + "\n" + FormatSettingsLine(settings).bytes;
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
TEST_F(SettingsFileTest, MemoryRunningOutWhileReadingLeavesEverySettingAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would leave";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would leave";
#endif
#endif
  const std::string path = folder_.Path("VomoSett.txt");
  std::vector<std::string> values(kSettingsFieldCount, "\"" + std::string(kMostSettingsValueBytes, 'v') + "\"");
  folder_.Write(path, Joined(values.begin(), values.end()));
  const std::optional<std::string> report = InChildProcess([&] {
    const TicketSettings before = TicketSettings::Loaded();
    TicketSettings settings = before;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(MemoryKiB("VmSize") + 16 * 1024) * 1024;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("no limit could be set");
    const Restored restored = RestoreSettings(settings, path);
    return std::string(restored.outcome == RestoreOutcome::Restored ? "restored" : "not opened") + ", " +
           (settings == before && restored.changed.none() ? "unchanged" : "changed");
  });
  ASSERT_TRUE(report) << "the restoring child ended by an exception or a signal";
  EXPECT_EQ(*report, "not opened, unchanged");
}

TEST_F(SettingsFileTest, NothingIsTouchedWhenNoFileCanBeOpened) {
  fs::create_directory(folder_.Path("dir"));
  fs::create_symlink(folder_.Path("nowhere"), folder_.Path("dangling"));
  ASSERT_EQ(::mkfifo(folder_.Path("pipe").c_str(), 0600), 0);  // would hang a reader that waits for a writer
  folder_.Write("unreadable", kLoadedWindowLine);
  ::chmod(folder_.Path("unreadable").c_str(), 0);
  std::vector<std::string> paths = {folder_.Path("missing"), folder_.Path("dir"), folder_.Path("dangling"),
                                    folder_.Path("pipe"), folder_.Path("dir/missing")};
  if (::access(folder_.Path("unreadable").c_str(), R_OK) != 0)
    paths.push_back(folder_.Path("unreadable"));  // root reads anyway
  for (const std::string& path : paths) {
    TicketSettings settings = TicketSettings::Loaded();
    settings.Set(fields::Text1, "typed");
    const TicketSettings before = settings;
    const Restored restored = RestoreSettings(settings, path);
    EXPECT_EQ(restored.outcome, RestoreOutcome::NotOpened) << path;
    EXPECT_TRUE(settings == before) << path;
    EXPECT_TRUE(restored.changed.none()) << path;
  }
}

// The default name is resolved against the working directory of the moment.
TEST_F(SettingsFileTest, TheDefaultFileIsInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(folder_.Root());
  TicketSettings saved = TicketSettings::Loaded();
  saved.Set(fields::Text2, "here");
  const bool ok = !SaveSettings(saved).problem;
  TicketSettings settings = TicketSettings::Loaded();
  const RestoreOutcome outcome = RestoreSettings(settings).outcome;
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(outcome, RestoreOutcome::Restored);
  EXPECT_EQ(settings.Text(fields::Text2), "here");
  EXPECT_EQ(folder_.Read("VomoSett.txt"), FormatSettingsLine(saved).bytes);
}

// --- Saving faults ---

TEST_F(SettingsFileTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Text1, "new");

  // A directory that does not exist.
  const std::string nowhere = folder_.Path("no/such/VomoSett.txt");
  MaybeProblem result = SaveSettings(settings, nowhere).problem;
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, nowhere + " could not be written: No such file or directory");

  // A directory where the file should be: it stays, and no temporary file is left.
  fs::create_directory(folder_.Path("VomoSett.txt"));
  result = SaveSettings(settings, folder_.Path("VomoSett.txt")).problem;
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, folder_.Path("VomoSett.txt") + " could not be written: Is a directory");
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"VomoSett.txt"});
  EXPECT_TRUE(fs::is_directory(folder_.Path("VomoSett.txt")));
}

// A write that fails part way (here at a file size limit; a full disk alike) leaves the old
// file and no half-written one.
TEST_F(SettingsFileTest, AWriteThatFailsPartWayKeepsTheOldFile) {
  const std::string path = folder_.Path("VomoSett.txt");
  folder_.Write(path, "old\r\n");
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Text1, std::string(256 * 1024, 'n'));

  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 64 * 1024;
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending us
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const MaybeProblem result = SaveSettings(settings, path).problem;
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, path + " could not be written: File too large");
  EXPECT_EQ(folder_.Read(path), "old\r\n");
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"VomoSett.txt"});
}

// Root writes into read-only directories all the same, so as root the save runs in a child
// process that has become the unprivileged user "nobody" and reports what it saw.
MaybeProblem SaveAsOrdinaryUser(const TicketSettings& settings, const std::string& path) {
  if (::geteuid() != 0) return SaveSettings(settings, path).problem;
  const std::optional<std::string> report = InChildProcess([&] {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const MaybeProblem result = SaveSettings(settings, path).problem;
    return result ? "0" + result->text : std::string("1");
  });
  if (!report || report->empty()) return Problem{Problem::Reason::Output, "the child could not save as nobody"};
  if ((*report)[0] == '1') return std::nullopt;
  return Problem{Problem::Reason::Output, report->substr(1)};
}

TEST_F(SettingsFileTest, AReadOnlyDirectoryKeepsTheOldFile) {
  const std::string path = folder_.Path("VomoSett.txt");
  folder_.Write(path, "old\r\n");
  ::chmod(folder_.Root().c_str(), 0555);
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Company, "new");
  const MaybeProblem result = SaveAsOrdinaryUser(settings, path);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, path + " could not be written: Permission denied");
  EXPECT_EQ(folder_.Read(path), "old\r\n");
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"VomoSett.txt"});
}

// A disk that is really full: a tiny file system of its own, where the old file fits and the
// new one does not. Mounting needs the right to mount; the file-size limit above stands in
// for a full disk where that right is missing.
TEST_F(SettingsFileTest, AFullDiskKeepsTheOldFile) {
  if (const std::string why = folder_.MountDisk("disk", "16k"); !why.empty()) GTEST_SKIP() << why;
  const std::string path = folder_.Write("disk/VomoSett.txt", kLoadedWindowLine);
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Text1, std::string(64 * 1024, 'n'));
  const MaybeProblem result = SaveSettings(settings, path).problem;

  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, path + " could not be written: No space left on device");
  EXPECT_EQ(folder_.Read(path), kLoadedWindowLine);
  EXPECT_EQ(folder_.Listing("disk"), std::set<std::string>{"VomoSett.txt"});
}

TEST_F(SettingsFileTest, TheFileKeepsItsPermissionsAndALinkStaysALink) {
  TicketSettings settings = TicketSettings::Loaded();
  const std::string path = folder_.Path("VomoSett.txt");
  ASSERT_FALSE(SaveSettings(settings, path).problem);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0666 & ~mask));  // as a plain create gives

  ::chmod(path.c_str(), 0640);
  ASSERT_FALSE(SaveSettings(settings, path).problem);
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0640));

  fs::create_directory(folder_.Path("shared"));
  fs::create_symlink(folder_.Path("shared/settings.txt"), folder_.Path("link"));
  folder_.Write("shared/settings.txt", "old\r\n");
  ASSERT_FALSE(SaveSettings(settings, folder_.Path("link")).problem);
  EXPECT_TRUE(fs::is_symlink(folder_.Path("link")));
  EXPECT_EQ(folder_.Read("shared/settings.txt"), kLoadedWindowLine);
  EXPECT_EQ(folder_.Listing(), (std::set<std::string>{"VomoSett.txt", "link", "shared"}));
}

// A save killed at any moment leaves the old file or the new one, whole. A child process saves
// a large line over and over; the parent kills it at random moments, a few hundred times.
TEST_F(SettingsFileTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
  const std::string path = folder_.Path("VomoSett.txt");
  TicketSettings oldSettings = TicketSettings::Loaded();
  oldSettings.Set(fields::Company, "old");
  TicketSettings newSettings = TicketSettings::Loaded();
  newSettings.Set(fields::Company, "new");
  newSettings.Set(fields::Text1, std::string(512 * 1024, 'n'));
  const std::string oldBytes = FormatSettingsLine(oldSettings).bytes;
  const std::string newBytes = FormatSettingsLine(newSettings).bytes;

  // The kills should fall anywhere within one save, so their moments spread over about twice
  // its length on this machine (a calibration, not a measure of speed).
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(SaveSettings(newSettings, path).problem);
  const auto saveMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 3;
  std::uniform_int_distribution<long> delay(0, 2 * saveMicros + 200);

  std::mt19937 random(99);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 300; ++round) {
    folder_.Write(path, oldBytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        if (SaveSettings(newSettings, path).problem) ::_exit(1);
      }
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed";
    const std::string now = folder_.Read(path);
    if (now == oldBytes) {
      ++sawOld;
    } else {
      ASSERT_EQ(now.size(), newBytes.size()) << "round " << round;
      ASSERT_TRUE(now == newBytes) << "round " << round;
      ++sawNew;
    }
    // A killed save leaves its temporary file; nothing else may appear.
    for (const std::string& name : folder_.Listing()) {
      if (name == "VomoSett.txt") continue;
      ASSERT_EQ(name.rfind(".VomoSett.txt.", 0), 0u) << name;
      fs::remove(folder_.Path(name));
    }
  }
  std::cout << "kills that left the old file: " << sawOld << ", the new one: " << sawNew << ", save " << saveMicros
            << " us\n";
}

}  // namespace
}  // namespace tagwright
