// Bytes 127 to 255 through every symbology: each family refuses them, keeps them as typed,
// or fails with the typing-error box, exactly by its own rule, and none reads them as negative.
#include <functional>
#include <optional>

#include "EncoderTestSupport.h"

namespace tagwright::testing {
namespace {

enum class Outcome { Refused, Kept, Failed };

struct Family {
  std::vector<std::string> symbologies;
  std::string head;  // the text before the high byte
  std::string tail;  // and after it
  std::function<Outcome(int byte, int check)> expect;
  std::size_t dataLength = 0;  // EAN/UPC: the characters before the check digit and add-on
};

int InFont(int byte) {  // Code 128 builds values 95 to 97 as 127 to 129, which the font has as 223, 161, 162
  return byte == 127 ? 223 : byte == 128 ? 161 : byte == 129 ? 162 : byte;
}

TEST(HighBytes, EveryFamilyFollowsItsOwnRule) {
  auto always = [](Outcome o) { return [o](int, int) { return o; }; };
  auto code128 = [](int b, int) { return b <= 138 || (b >= 161 && b <= 170) ? Outcome::Kept : Outcome::Refused; };
  const std::vector<Family> families = {
      {{"Code 39", "Code 93", "Royal Mail", "MSI/Plessey", "PostNet", "Interleaved 2 of 5"},
       "1",
       "2",
       always(Outcome::Refused)},
      {{"Extended Code 39", "Extended Code 93", "Telepen ASCII"}, "a", "b", always(Outcome::Kept)},
      {{"Code 11"}, "1", "2", [](int, int check) { return check ? Outcome::Refused : Outcome::Kept; }},
      {{"Code 128 - type A", "Code 128 - type B", "EAN 128 - type A", "EAN 128 - type B"}, "A", "", code128},
      {{"Code 128 - type C", "EAN 128 - type C"}, "12", "", code128},  // the odd last character goes as it is
      // A high byte in the left half is shifted, and either passes 255 or cannot be raised by 128.
      {{"EAN-13", "EAN+2", "EAN+5"}, "5", "01234123457", always(Outcome::Failed), 12},
      {{"EAN-8", "EAN8+2", "EAN8+5"}, "9", "385074", always(Outcome::Failed), 7},
      {{"UPC-A", "UPCA+2", "UPCA+5"}, "0", "6000291452", always(Outcome::Failed), 11},
      {{"UPC-E", "UPCE+2", "UPCE+5"}, "", "252614", always(Outcome::Failed), 6},
  };
  std::size_t covered = 0;
  for (const Family& f : families) {
    for (const std::string& name : f.symbologies) {
      ++covered;
      const Symbology* s = FindSymbology(name);
      ASSERT_NE(s, nullptr) << name;
      for (int check : {0, 1}) {
        for (int b = 127; b <= 255; ++b) {
          std::string text = f.head + C(b) + f.tail;
          if (f.dataLength > 0) {
            // The length that the check option and the add-on ask for, so that the text is encoded.
            text = text.substr(0, f.dataLength + (check ? 0 : 1)) +
                   std::string("12345").substr(0, static_cast<std::size_t>(s->argument));
          }
          BarcodeResult before;
          before.BarcodeOut = "old";
          const Encoded e = EncodeAs(name, text, check, before);
          const Outcome want = f.expect(b, check);
          const std::string where = name + " byte " + std::to_string(b) + " check " + std::to_string(check);
          switch (want) {
            case Outcome::Refused:
              EXPECT_EQ(e.result.BarcodeOut, "Error in code") << where;
              EXPECT_EQ(e.errors, 0) << where;
              break;
            case Outcome::Kept:
              EXPECT_NE(e.result.BarcodeOut.find(Byte(name.find("128") != std::string::npos ? InFont(b) : b)),
                        std::string::npos)
                  << where;
              EXPECT_EQ(e.errors, 0) << where;
              break;
            case Outcome::Failed: EXPECT_GE(e.errors, 1) << where; break;
          }
          EXPECT_FALSE(e.result.StartChar.empty()) << where;
          EXPECT_EQ(e.result.StopChar.size(), 1u) << where;
        }
      }
    }
  }
  EXPECT_EQ(covered, Symbologies().size());
}

}  // namespace
}  // namespace tagwright::testing
