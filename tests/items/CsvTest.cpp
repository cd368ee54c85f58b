// Splitting item list files: separators, quoting, byte order mark, encoding and line numbers.
#include "ItemsTestFolder.h"

#include "items/Csv.h"

namespace tagwright {
namespace {

// A table as one text: records by "|" (with their line), fields by "/".
std::string Shape(const CsvTable& table) {
  std::string out;
  for (const CsvRecord& record : table.records) {
    out += "|" + std::to_string(record.line) + ":";
    for (std::size_t i = 0; i < record.fields.size(); ++i) out += (i ? "/" : "") + record.fields[i];
  }
  return out;
}

struct SplitCase {
  const char* what;
  std::string bytes;
  char separator;
  CsvEncoding encoding;
  bool bom;
  std::string shape;
};

class CsvSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplit, GivesTheRecordsOfTheFile) {
  const SplitCase& c = GetParam();
  CsvTable table;
  ASSERT_EQ(ReadCsv(c.bytes, {}, table, "f.csv"), std::nullopt);
  EXPECT_EQ(table.separator, c.separator);
  EXPECT_EQ(table.encoding, c.encoding);
  EXPECT_EQ(table.byteOrderMark, c.bom);
  EXPECT_EQ(Shape(table), c.shape);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvSplit,
    ::testing::Values(SplitCase{"comma", "a,b\n1,2\n", ',', CsvEncoding::Utf8, false, "|1:a/b|2:1/2"},
                      SplitCase{"semicolon, decimal comma kept", "a;b\r\n1,99;2\r\n", ';', CsvEncoding::Utf8, false,
                                "|1:a/b|2:1,99/2"},
                      SplitCase{"tab, blanks kept", "a\tb\n x \t\n", '\t', CsvEncoding::Utf8, false, "|1:a/b|2: x /"},
                      SplitCase{"separator inside quotes of the header does not count", "\"a;b\",c\n1,2", ',',
                                CsvEncoding::Utf8, false, "|1:a;b/c|2:1/2"},
                      SplitCase{"quoted line break and doubled quotes", "a,b\n\"x\ny\",\"say \"\"hi\"\"\"\n3,4\n", ',',
                                CsvEncoding::Utf8, false, "|1:a/b|2:x\ny/say \"hi\"|4:3/4"},
                      SplitCase{"blank lines give no record", "a\n\n\nb\n", ',', CsvEncoding::Utf8, false, "|1:a|4:b"},
                      SplitCase{"byte order mark",
                                "\xEF\xBB\xBF"
                                "a,\xC2\xA3\n",
                                ',', CsvEncoding::Utf8, true, "|1:a/\xC2\xA3"},
                      SplitCase{"invalid UTF-8 is Windows-1252", "a,\xA3\x80\n", ',', CsvEncoding::Windows1252, false,
                                "|1:a/\xA3\x80"}),
    [](const auto& testInfo) { return CaseName(testInfo.param.what); });

TEST(Csv, GivenSeparatorAndEncodingWin) {
  CsvTable table;
  ASSERT_EQ(ReadCsv("a;b,c\n\xC2\xA3", {',', CsvEncoding::Windows1252}, table, "f.csv"), std::nullopt);
  EXPECT_EQ(table.encoding, CsvEncoding::Windows1252);
  EXPECT_EQ(Shape(table), "|1:a;b/c|2:\xC2\xA3");
}

TEST(Csv, AQuotedFieldNeverClosedIsAProblem) {
  CsvTable table;
  const MaybeProblem problem = ReadCsv("a,b\n1,2\n\"open,3\n4\n", {}, table, "f.csv");
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->reason, Problem::Reason::Input);
  EXPECT_EQ(problem->text, "f.csv: a quoted field after line 2 is never closed");
  EXPECT_TRUE(table.records.empty());
}

TEST(Csv, WrittenLinesReadBack) {
  const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines", "", " blank "};
  std::string text;
  AppendCsvLine(text, fields);
  AppendCsvLine(text, fields);
  EXPECT_EQ(text.substr(0, text.find('\r')), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",, blank ");
  CsvTable table;
  ASSERT_EQ(ReadCsv(text, {}, table, "f.csv"), std::nullopt);
  ASSERT_EQ(table.records.size(), 2u);
  EXPECT_EQ(table.records[0].fields, fields);
  EXPECT_EQ(table.records[1].fields, fields);
}

TEST(Csv, Utf8Check) {
  EXPECT_TRUE(IsUtf8("plain \xC2\xA3 \xE2\x82\xAC \xF0\x9F\x98\x80"));
  for (std::string_view bad : {"\xA3", "\xC2", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
    EXPECT_FALSE(IsUtf8(bad)) << bad;
}

}  // namespace
}  // namespace tagwright
