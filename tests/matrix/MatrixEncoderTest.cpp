// The module matrices taken out of libzint's symbols, compared module for module with what zint's
// own command-line tool dumps for the same data, and the data each kind refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZintRunner.h"
#include "common/Bytes.h"
#include "matrix/CarriedData.h"
#include "matrix/MatrixEncoder.h"

namespace tagwright {
namespace {

const MatrixKindInfo& Kind(std::string_view name) { return *FindMatrixKind(name); }

std::vector<std::string> Rows(const ModuleMatrix& matrix) {
  std::vector<std::string> rows;
  for (int row = 0; row < matrix.rows; ++row) {
    std::string line;
    for (int column = 0; column < matrix.columns; ++column) line += matrix.Dark(row, column) ? '1' : '0';
    rows.push_back(line);
  }
  return rows;
}

// GS1 data as its elements, unchecked: what zint makes of it is the test.
gs1::Gs1Data Gs1(std::vector<gs1::Element> elements) { return {std::move(elements)}; }

// zint's own form of GS1 data, each AI in square brackets.
std::string ZintForm(const gs1::Gs1Data& data) {
  std::string form;
  for (const gs1::Element& e : data.elements) form += "[" + e.ai + "]" + e.value;
  return form;
}

struct AgreeCase {
  std::string_view kind;
  std::string data;                   // plain data, or zint's form of the GS1 data
  std::vector<std::string> zintArgs;  // zint's words for the same symbol
  gs1::Gs1Data gs1 = {};
};

const std::vector<std::string> kGs1DataMatrix = {"-b", "71", "--square", "--gs1"};
const std::vector<std::string> kDataMatrix = {"-b", "71", "--square", "--binary"};
const std::vector<std::string> kQr = {"-b", "58", "--secure=2", "--binary"};

TEST(MatrixEncoder, ModulesAreZintsOwn) {
  const AgreeCase cases[] = {
      {"GS1 DataMatrix", "[01]09520123456788[3103]000350", kGs1DataMatrix,
       Gs1({{"01", "09520123456788"}, {"3103", "000350"}})},
      {"GS1 DataMatrix", "[01]09520123456788[10]AB(C)-12[17]271231[21]X/7", kGs1DataMatrix,
       Gs1({{"01", "09520123456788"}, {"10", "AB(C)-12"}, {"17", "271231"}, {"21", "X/7"}})},
      // (235) is handed to zint last.
      {"GS1 DataMatrix", "[01]09520123456788[10]LOT42[235]TPX1", kGs1DataMatrix,
       Gs1({{"01", "09520123456788"}, {"235", "TPX1"}, {"10", "LOT42"}})},
      {"DataMatrix", "Hello", kDataMatrix},
      // Windows-1252 bytes above 127 ("Käse 2,49 €"), carried as bytes.
      {"DataMatrix", Bytes({'K', 0xE4, 's', 'e', ' ', '2', ',', '4', '9', ' ', 0x80}), kDataMatrix},
      {"DataMatrix", std::string(3116, '7'), kDataMatrix},  // the largest symbol, 144 x 144
      {"QR", "https://id.gs1.org/01/09520123456788/10/AB1?17=271231", kQr},
      {"QR", "1", kQr},
      {"QR", Bytes({'K', 0xE4, 's', 'e', 0x80}), kQr},
      {"QR", std::string(5596, '3'), kQr},  // version 40 at level M
  };
  for (const AgreeCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + testing::zint::Shown(c.data.substr(0, 60)));
    ModuleMatrix matrix;
    const MatrixKindInfo& kind = Kind(c.kind);
    ASSERT_EQ(kind.gs1 ? EncodeMatrix(kind, c.gs1, matrix) : EncodeMatrix(kind, c.data, matrix), std::nullopt);
    std::vector<std::string> args = c.zintArgs;
    args.insert(args.end(), {"-d", c.data});
    // zint's dump pads a row's last hexadecimal digit; the matrix is exactly the symbol.
    std::vector<std::string> zint = testing::zint::Draw(args).rows;
    for (std::string& row : zint) row.resize(static_cast<std::size_t>(matrix.columns), '0');
    EXPECT_EQ(Rows(matrix), zint);
    EXPECT_EQ(matrix.dark.size(), static_cast<std::size_t>(matrix.rows) * matrix.columns);
  }
}

TEST(MatrixEncoder, TheLargestDataFillsTheLargestSymbol) {
  ModuleMatrix matrix;
  ASSERT_EQ(EncodeMatrix(Kind("DataMatrix"), std::string(3116, '7'), matrix), std::nullopt);
  EXPECT_EQ(matrix.rows, 144);
  EXPECT_EQ(matrix.columns, 144);
  ASSERT_EQ(EncodeMatrix(Kind("QR"), std::string(5596, '3'), matrix), std::nullopt);
  EXPECT_EQ(matrix.rows, 177);
  EXPECT_EQ(matrix.columns, 177);
}

// Every refusal is libzint's own words, warnings among them, or the bound of the kind's largest
// symbol, said before libzint is asked; and a kind given the other sort of data.
TEST(MatrixEncoder, RefusesWhatTheSymbolCannotCarry) {
  const struct {
    std::string_view kind;
    std::string data;
    std::string text;
  } plain[] = {
      {"DataMatrix", "", "DataMatrix refuses the data: Error 778: No input data (segment 0 empty)"},
      {"DataMatrix", std::string(3117, '7'),
       "DataMatrix refuses the data: it carries 3117 characters, and its largest symbol at most 3116"},
      {"DataMatrix", std::string(1600, '\xe4'),
       "DataMatrix refuses the data: Error 729: Data too long to fit in symbol"},
      {"QR", std::string(5597, '3'),
       "QR refuses the data: it carries 5597 characters, and its largest symbol at most 5596"},
      {"QR", std::string(2400, 'x'),
       "QR refuses the data: Error 561: Input too long for selected error correction level"},
      {"GS1 DataMatrix", "[01]09520123456788",
       "GS1 DataMatrix refuses the data: it takes GS1 data, checked, not bytes"},
  };
  for (const auto& c : plain) {
    SCOPED_TRACE(std::string(c.kind) + " " + testing::zint::Shown(c.data.substr(0, 60)));
    ModuleMatrix matrix;
    // The data as a view of its bytes alone, with no NUL after them.
    const std::unique_ptr<char[]> bytes(new char[c.data.size()]);
    std::copy(c.data.begin(), c.data.end(), bytes.get());
    const MaybeProblem problem = EncodeMatrix(Kind(c.kind), std::string_view(bytes.get(), c.data.size()), matrix);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->reason, Problem::Reason::Barcode);
    EXPECT_EQ(problem->text, c.text);
  }
  // GS1 data that the dictionary's checks would have refused still meets zint's own.
  const struct {
    std::string_view kind;
    gs1::Gs1Data data;
    std::string text;
  } gs1Cases[] = {
      {"GS1 DataMatrix", Gs1({{"01", "09520123456789"}}),
       "GS1 DataMatrix refuses the data: Warning 261: AI (01) position 14: Bad checksum '9', expected '8'"},
      {"GS1 DataMatrix", Gs1({{"3103", "35"}}),
       "GS1 DataMatrix refuses the data: Error 259: Invalid data length for AI (3103)"},
      {"GS1 DataMatrix", Gs1({{"01", "09520123456788"}, {"10", "A\xe4"}}),
       "GS1 DataMatrix refuses the data: Error 250: Extended ASCII characters are not supported by GS1"},
      {"GS1 DataMatrix", Gs1({{"01", "09520123456788"}, {"10", std::string(3100, '1')}}),
       "GS1 DataMatrix refuses the data: it carries 3118 characters, and its largest symbol at most 3116"},
      {"GS1 DataMatrix", Gs1({}), "GS1 DataMatrix refuses the data: there is no GS1 data"},
      {"QR", Gs1({{"01", "09520123456788"}}), "QR refuses the data: it carries bytes, not GS1 data"},
  };
  for (const auto& c : gs1Cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + testing::zint::Shown(ZintForm(c.data).substr(0, 60)));
    ModuleMatrix matrix;
    const MaybeProblem problem = EncodeMatrix(Kind(c.kind), c.data, matrix);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->reason, Problem::Reason::Barcode);
    EXPECT_EQ(problem->text, c.text);
  }
}

// What a scanner sends, and what is printed for the eye: the dictionary says which values end
// in a separator (none after the last), and (235) goes last, where libzint needs it.
TEST(CarriedData, GS1DataAsScannersSendIt) {
  const struct {
    gs1::Gs1Data data;
    std::string carried, readable;
  } cases[] = {
      {Gs1({{"01", "09520123456788"}, {"3103", "000350"}}), "01095201234567883103000350",
       "(01)09520123456788(3103)000350"},
      {Gs1({{"10", "AB(C)"}, {"17", "271231"}}),
       "10AB(C)\x1d"
       "17271231",
       "(10)AB(C)(17)271231"},
      {Gs1({{"17", "271231"}, {"10", "ABC"}}), "1727123110ABC", "(17)271231(10)ABC"},
      {Gs1({{"01", "09520123456788"}, {"3103", "000350"}, {"3922", "249"}, {"17", "270131"}, {"10", "LOT42"}}),
       "01095201234567883103000350"
       "3922249\x1d"
       "1727013110LOT42",
       "(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42"},
      {Gs1({{"01", "09520123456788"}, {"235", "TPX1"}, {"10", "LOT42"}}),
       "010952012345678810LOT42\x1d"
       "235TPX1",
       "(01)09520123456788(10)LOT42(235)TPX1"},
      {Gs1({{"235", "TPX1"}, {"01", "09520123456788"}}), "0109520123456788235TPX1", "(01)09520123456788(235)TPX1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readable);
    const CarriedTexts texts = TextsOf(c.data);
    EXPECT_EQ(texts.carried, c.carried);
    EXPECT_EQ(texts.readable, c.readable);
  }
  const CarriedTexts plain = TextsOf("https://id.gs1.org/01/09520123456788");
  EXPECT_EQ(plain.carried, "https://id.gs1.org/01/09520123456788");
  EXPECT_EQ(plain.readable, plain.carried);
}

TEST(MatrixKinds, AreFoundByTheirNamesOnly) {
  for (const MatrixKindInfo& kind : MatrixKinds()) EXPECT_EQ(FindMatrixKind(kind.name), &kind);
  EXPECT_EQ(FindMatrixKind("qr"), nullptr);
  EXPECT_EQ(FindMatrixKind("Data Matrix"), nullptr);
}

}  // namespace
}  // namespace tagwright
