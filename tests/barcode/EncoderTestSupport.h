#pragma once
// Runs one encoder of the symbology table on a fresh or given result record, counting the
// typing errors it reports, so that tables of cases can state what the encoder leaves.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "barcode/BarcodeResult.h"
#include "barcode/Symbologies.h"
#include "common/Bytes.h"

namespace tagwright::testing {

struct Encoded {
  BarcodeResult result;
  int errors = 0;
};

inline Encoded EncodeAs(std::string_view symbology, std::string_view text, int check, BarcodeResult start = {}) {
  Encoded e{std::move(start), 0};
  std::string scratch;
  EncodeContext ctx{text, check, e.result, e.errors, scratch};
  const Symbology* s = FindSymbology(symbology);
  if (s == nullptr)
    ADD_FAILURE() << "no symbology " << symbology;
  else
    s->encode(ctx, s->argument);
  return e;
}

// One row of an encoder table: what the encoder leaves in the record for a text.
struct EncoderCase {
  std::string symbology;
  int check;
  std::string text;
  std::string checkDigits;
  std::string barcodeOut;
};

inline std::ostream& operator<<(std::ostream& os, const EncoderCase& c) {
  return os << '"' << c.symbology << "\" check " << c.check << " text \"" << c.text << '"';
}

// Codes as numbers, so that a failing comparison of font text is readable.
inline std::vector<int> Codes(std::string_view s) {
  std::vector<int> v;
  for (char c : s) v.push_back(Code(c));
  return v;
}

inline void ExpectEncodes(const EncoderCase& c) {
  const Encoded e = EncodeAs(c.symbology, c.text, c.check);
  EXPECT_EQ(Codes(e.result.CheckDigits), Codes(c.checkDigits)) << c;
  EXPECT_EQ(Codes(e.result.BarcodeOut), Codes(c.barcodeOut)) << c;
  EXPECT_EQ(e.errors, 0) << c;
}

// The encoder tables: each family's test file instantiates this suite with its rows.
class EncoderCases : public ::testing::TestWithParam<EncoderCase> {};

// "\xA7" and friends, readably: C(167) + "abH" + C(172).
inline std::string C(int code) { return std::string(1, Byte(code)); }

}  // namespace tagwright::testing
