// The cases checked by independent tools: zint warns of GS1 data it finds wrong (a check digit,
// a month 13, a character outside CSET 82), and what it warns of is refused here too; data
// accepted here zint encodes without a word, and ZXingReader reads from zint's GS1 DataMatrix
// exactly the bytes that Carried() gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Gs1Cases.h"
#include "barcode/ZintRunner.h"
#include "gs1/ElementString.h"

namespace tagwright::gs1 {
namespace {

using testing::zint::RunZint;

// zint's form of an element string: the AIs in square brackets. Null where the text has no AI
// in brackets for zint to read.
std::optional<std::string> ZintData(std::string_view text) {
  if (text.empty() || text[0] != '(') return std::nullopt;
  std::string data;
  bool inAi = false;
  for (char c : text) {
    if (c == '(' && !inAi) {
      data += '[';
      inAi = true;
    } else if (c == ')' && inAi) {
      data += ']';
      inAi = false;
    } else {
      data += c;
    }
  }
  if (inAi) return std::nullopt;
  return data;
}

// zint's warnings and errors for the data as a GS1 DataMatrix; empty where it has none.
std::string ZintMessages(const std::string& data) {
  std::string messages;
  const auto [status, dump] = RunZint({"-b", "71", "--gs1", "-d", data}, messages);
  if (status != 0 && messages.empty()) messages = "status " + std::to_string(status);
  return messages;
}

std::vector<std::string_view> AllCases() {
  std::vector<std::string_view> texts(std::begin(testing::gs1::kAccepted), std::end(testing::gs1::kAccepted));
  for (const auto& c : testing::gs1::kRefused) texts.push_back(c.text);
  return texts;
}

TEST(Gs1ZintCrossCheck, RefusesAllThatZintWarnsOf) {
  for (std::string_view text : AllCases()) {
    const std::optional<std::string> data = ZintData(text);
    if (!data) continue;
    const std::string messages = ZintMessages(*data);
    if (messages.empty()) continue;
    Gs1Data read;
    EXPECT_NE(ReadElementString(text, read), std::nullopt) << text << ": zint says " << messages;
  }
}

TEST(Gs1ZintCrossCheck, AcceptedDataIsEncodedWithoutWarningAndCarriedByteForByte) {
  for (std::string_view text : testing::gs1::kAccepted) {
    const std::string data = *ZintData(text);
    EXPECT_EQ(ZintMessages(data), "") << text;

    Gs1Data read;
    ASSERT_EQ(ReadElementString(text, read), std::nullopt) << text;
    // The data goes through a shell in single quotes: none of the cases holds one.
    ASSERT_EQ(data.find('\''), std::string::npos);
    const std::string image = GS1_TEST_FOLDER "/cross-check.png";
    const std::string carried = GS1_TEST_FOLDER "/cross-check.bytes";
    const std::string encode = std::string(ZINT_EXECUTABLE) + " -b 71 --gs1 --scale=4 --whitesp=4 --vwhitesp=4 -d '" +
                               data + "' -o '" + image + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
    const std::string decode = std::string(ZXING_READER) + " -bytes '" + image + "' > '" + carried + "'";
    ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
    std::ifstream in(carried, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(testing::zint::Shown(bytes), testing::zint::Shown(read.Carried())) << text;
  }
}

}  // namespace
}  // namespace tagwright::gs1
