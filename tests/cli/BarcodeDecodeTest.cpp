// Barcodes drawn by tagwright-cli barcode into PNG files are read back by zbarimg, an
// independent reader, for every symbology it reads, with and without EAN/UPC add-ons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "TestFolder.h"
#include "barcode/Encoders.h"

namespace tagwright {
namespace {

// Runs a command line (our own fixed words and data without quotes) and gives its output.
std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) out.append(buf.data(), n);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

struct DecodeCase {
  std::string type;
  std::string text;
  std::vector<std::string> read;  // what zbarimg reports, one symbol a line
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.type << " \"" << c.text << '"'; }

class DecodeCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, ZbarReadsWhatWeDrew) {
  const DecodeCase& c = GetParam();
  const testing::TestFolder dir("decode");
  const std::filesystem::path png = dir / "case.png";
  const std::string draw = std::string(TAGWRIGHT_CLI) + " barcode --type '" + c.type + "' --out '" + png.string() +
                           "' -- '" + c.text + "' 2>&1";
  EXPECT_EQ(Output(draw), "") << c;
  const std::string read =
      Output("zbarimg --nodbus -q -Sean2.enable -Sean5.enable -Supca.enable -Supce.enable -Si25.min-length=2 '" +
             png.string() + "'");
  std::vector<std::string> want = c.read;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Lines(read), want) << c;
}

// zbar reports Code 39 as its symbol characters, check character included (so an extended
// text as its full-ASCII pairs); Code 93 it reads through its checks and full-ASCII pairs.
INSTANTIATE_TEST_SUITE_P(
    Linear, DecodeCases,
    ::testing::Values(
        DecodeCase{"Code 39", "CODE39", {"CODE-39:CODE39W"}}, DecodeCase{"Code 39", "TAG 12/A", {"CODE-39:TAG 12/AH"}},
        DecodeCase{"Extended Code 39", "a!b", {"CODE-39:" + ExpandCode39FullAscii("a!b") + "O"}},
        DecodeCase{"Extended Code 39", "Tag-12 x", {"CODE-39:" + ExpandCode39FullAscii("Tag-12 x") + "U"}},
        DecodeCase{"Code 93", "TEST93", {"CODE-93:TEST93"}}, DecodeCase{"Code 93", "CODE 93", {"CODE-93:CODE 93"}},
        DecodeCase{"Extended Code 93", "Hello!", {"CODE-93:Hello!"}},
        DecodeCase{"Extended Code 93", "a+b=c?", {"CODE-93:a+b=c?"}},
        DecodeCase{"Code 128 - type A", "ABC", {"CODE-128:ABC"}},
        DecodeCase{"Code 128 - type B", "Abc-12 x", {"CODE-128:Abc-12 x"}},
        DecodeCase{"Code 128 - type C", "123456", {"CODE-128:123456"}},
        DecodeCase{"Code 128 - type C", "12345", {"CODE-128:12345"}},
        DecodeCase{"EAN 128 - type A", "ABC", {"CODE-128:ABC"}},
        DecodeCase{"EAN 128 - type B", "Abc", {"CODE-128:Abc"}},
        DecodeCase{"EAN 128 - type C", "0112345678901231", {"CODE-128:0112345678901231"}},
        DecodeCase{"Interleaved 2 of 5", "1234567", {"I2/5:12345670"}},
        DecodeCase{"Interleaved 2 of 5", "12", {"I2/5:0123"}}));

INSTANTIATE_TEST_SUITE_P(
    EanUpc, DecodeCases,
    ::testing::Values(DecodeCase{"EAN-13", "590123412345", {"EAN-13:5901234123457"}},
                      DecodeCase{"EAN-13", "400638133393", {"EAN-13:4006381333931"}},
                      // zbar reads an EAN-13 whose first digit is 0 as the UPC-A it stands for.
                      DecodeCase{"EAN-13", "001234567890", {"UPC-A:012345678905"}},
                      DecodeCase{"EAN+2", "59012341234512", {"EAN-13:5901234123457", "EAN-2:12"}},
                      DecodeCase{"EAN+5", "59012341234552495", {"EAN-13:5901234123457", "EAN-5:52495"}},
                      DecodeCase{"EAN-8", "9638507", {"EAN-8:96385074"}},
                      DecodeCase{"EAN8+2", "963850705", {"EAN-8:96385074", "EAN-2:05"}},
                      DecodeCase{"EAN8+5", "963850752495", {"EAN-8:96385074", "EAN-5:52495"}},
                      DecodeCase{"UPC-A", "03600029145", {"UPC-A:036000291452"}},
                      DecodeCase{"UPCA+2", "0360002914512", {"UPC-A:036000291452", "EAN-2:12"}},
                      DecodeCase{"UPCA+5", "0360002914552495", {"UPC-A:036000291452", "EAN-5:52495"}},
                      DecodeCase{"UPC-E", "425261", {"UPC-E:04252614"}},
                      DecodeCase{"UPC-E", "123457", {"UPC-E:01234572"}},
                      DecodeCase{"UPCE+2", "42526112", {"UPC-E:04252614", "EAN-2:12"}},
                      DecodeCase{"UPCE+5", "42526152495", {"UPC-E:04252614", "EAN-5:52495"}}));

// The other kinds of file: a well-formed SVG and PDF.
TEST(BarcodeFiles, SvgAndPdfAreWritten) {
  const testing::TestFolder dir("files");
  for (const char* name : {"b.svg", "b.pdf", "B.SVG"}) {
    const std::filesystem::path file = dir / name;
    EXPECT_EQ(
        std::system(
            (std::string(TAGWRIGHT_CLI) + " barcode --type EAN-13 590123412345 --out '" + file.string() + "'").c_str()),
        0);
    std::string head(8, '\0');
    std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(file.c_str(), "rb"), fclose);
    ASSERT_TRUE(f) << name;
    head.resize(fread(head.data(), 1, head.size(), f.get()));
    EXPECT_TRUE(head.starts_with("<?xml") || head.starts_with("%PDF-")) << name << ": " << head;
  }
  // Refused as a usage error (status 2), not ended any other way (a crash, a sanitizer's report).
  const int refused = std::system((std::string(TAGWRIGHT_CLI) + " barcode --type EAN-13 590123412345 --out '" +
                                   (dir / "b.txt").string() + "' 2>/dev/null")
                                      .c_str());
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << refused;
}

// Every bar and gap of a long barcode in SVG is a whole number of modules: 7,000 characters of
// Code 128 reach past a million dots, where six significant digits no longer hold a dot.
TEST(BarcodeFiles, LongSvgBarsAreWholeModules) {
  const testing::TestFolder dir("long");
  const std::filesystem::path file = dir / "long.svg";
  const std::string draw = std::string(TAGWRIGHT_CLI) + " barcode --type 'Code 128 - type B' --out '" + file.string() +
                           "' " + std::string(7000, 'A');
  ASSERT_EQ(std::system(draw.c_str()), 0);
  const std::string svg = dir.Read(file);

  // The bars: every rect but the white ground, which starts at the corner.
  struct Bar {
    double x, width;
  };
  // A number attribute of one element, or -1 where it has none.
  const auto attribute = [](const std::string& element, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = element.find(key);
    return at == std::string::npos ? -1.0 : std::stod(element.substr(at + key.size()));
  };
  std::vector<Bar> bars;
  for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) {
    const std::string rect = svg.substr(at, svg.find('>', at) - at);
    const Bar bar{attribute(rect, "x"), attribute(rect, "width")};
    if (bar.x != 0) bars.push_back(bar);
  }
  // Start, 7,000 characters and the check character of 11 modules each, and the stop of 13.
  const int modules = 11 * 7002 + 13;
  ASSERT_GT(bars.size(), 7000u);
  std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
  double module = bars[0].width;
  for (const Bar& bar : bars) module = std::min(module, bar.width);
  const auto whole = [module](double length) { return std::fmod(length, module) == 0; };
  int inexact = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (!whole(bars[i].width)) ++inexact;
    if (i > 0 && !whole(bars[i].x - bars[i - 1].x - bars[i - 1].width)) ++inexact;
  }
  EXPECT_EQ(inexact, 0) << "bars and gaps that are no whole number of modules of " << module;
  EXPECT_EQ(bars.back().x + bars.back().width - bars.front().x, modules * module);
}

// A text of every byte, control characters among them, which no font has: the line is written
// as text through the fonts that stand in for it, and the program ends cleanly, under the
// sanitizers with nothing left allocated (the fallback fonts are freed with the application).
TEST(BarcodeFiles, EveryByteIsWrittenAndTheProgramEndsCleanly) {
  const testing::TestFolder dir("bytes");
  std::string hex;
  for (int b = 0; b < 256; ++b) hex += "0123456789abcdef"[b / 16], hex += "0123456789abcdef"[b % 16];
  const std::filesystem::path png = dir / "x.png";
  const int status = std::system(
      (std::string(TAGWRIGHT_CLI) + " barcode --type 'Telepen ASCII' --hex " + hex + " --out '" + png.string() + "'")
          .c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string head(8, '\0');
  std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(png.c_str(), "rb"), fclose);
  ASSERT_TRUE(f);
  head.resize(fread(head.data(), 1, head.size(), f.get()));
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace tagwright
