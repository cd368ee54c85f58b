#include <gtest/gtest.h>

#include "common/Cp1252.h"

namespace tagwright {
namespace {

TEST(Cp1252, DecodesEveryByte) {
  EXPECT_EQ(Cp1252ToUtf8("A"), "A");
  EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\u0178");  // the font's blank shows as a Y with diaeresis
  EXPECT_EQ(Cp1252ToUtf8("\x80\xA7\xAC\xFF"), "\u20AC\u00A7\u00AC\u00FF");
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D"), "\u0081\u008D");  // unassigned codes keep their number
  EXPECT_EQ(Cp1252ToUtf8(std::string(1, '\0')), std::string(1, '\0'));
}

TEST(Cp1252, EncodesAndRoundTripsAllBytes) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, RefusesWhatItCannotHold) {
  EXPECT_EQ(Utf8ToCp1252("\u4E2D"), std::nullopt);    // no such character in the code page
  EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt);      // cut short
  EXPECT_EQ(Utf8ToCp1252("\xC0\x80"), std::nullopt);  // overlong
  EXPECT_EQ(Utf8ToCp1252("\xFF"), std::nullopt);
}

// A text from outside shown in a sentence: a terminal gets no control character to act on, and
// a byte that is not UTF-8 is shown by its number; every other character shows as itself.
TEST(ShownText, ControlCharactersAndStrayBytesAreShownAsNumbers) {
  const struct {
    std::string utf8, shown;
  } cases[] = {
      {"Code 39", "Code 39"},
      {"\u00e9\u20ac\u4E2D\U0001F600", "\u00e9\u20ac\u4E2D\U0001F600"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("a\0b\tc\nd\x7f", 8), "a\\x00b\\x09c\\x0ad\\x7f"},
      {"\u0081\u009b", "\\x81\\x9b"},       // C1 controls, as Windows-1252's unassigned codes become
      {"\xC3", "\\xc3"},                    // cut short
      {"\xC0\x80", "\\xc0\\x80"},           // overlong
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xFFok", "\\xffok"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.utf8), c.shown) << c.utf8;
}

}  // namespace
}  // namespace tagwright
