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
  EXPECT_EQ(Utf8ToCp1252("\u4E2D"), std::nullopt);  // no such character in the code page
  EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt);     // cut short
  EXPECT_EQ(Utf8ToCp1252("\xC0\x80"), std::nullopt); // overlong
  EXPECT_EQ(Utf8ToCp1252("\xFF"), std::nullopt);
}

}  // namespace
}  // namespace tagwright
