// The command-line tool: the built binary for its command line and exit statuses, and batches
// in-process through RunCli.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "cli/Cli.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

using nlohmann::json;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the built tool with these arguments and no standard input. Standard output goes to a
// file that Outcome::out holds, or where `stdoutTo` sends it (">/dev/full", ">&-"). environment:
// NAME=VALUE words the tool runs with, our own.
Outcome RunBinary(const std::vector<std::string>& args, const std::string& stdoutTo = {},
                  const std::string& environment = {}) {
  const testing::TestFolder dir("cli");
  const std::filesystem::path outFile = dir / "out", errFile = dir / "err";
  std::string command = environment + (environment.empty() ? "" : " ") + ShellQuote(TAGWRIGHT_CLI);
  for (const std::string& arg : args) (command += ' ') += ShellQuote(arg);
  command += " </dev/null " + (stdoutTo.empty() ? ">" + ShellQuote(outFile) : stdoutTo) + " 2>";
  command += ShellQuote(errFile);
  const int status = std::system(command.c_str());
  Outcome run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = dir.Read(outFile);
  run.err = dir.Read(errFile);
  return run;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    hex += kDigits[Code(c) / 16];
    hex += kDigits[Code(c) % 16];
  }
  return hex;
}

std::string Request(std::string_view type, int check, std::string_view text, bool keep = false) {
  json request = {{"type", type}, {"check", check}, {"text_hex", Hex(text)}};
  if (keep) request["keep"] = true;
  return request.dump();
}

// The text whose character codes a JSON array lists.
std::string Text(const json& codes) {
  std::string text;
  for (const json& code : codes) text += Byte(code.get<int>());
  return text;
}

// Runs a batch in-process; one parsed object per output line.
std::vector<json> Batch(const std::vector<std::string>& lines, bool finalLineEnd = true) {
  std::string input;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    input += lines[i];
    if (i + 1 < lines.size() || finalLineEnd) input += '\n';
  }
  std::istringstream in(input);
  std::ostringstream out, err;
  const std::vector<std::string> args = {"encode", "--batch"};
  EXPECT_EQ(RunCli(args, in, out, err), 0);
  EXPECT_EQ(err.str(), "");
  std::vector<json> answers;
  std::istringstream outLines(out.str());
  for (std::string line; std::getline(outLines, line);) answers.push_back(json::parse(line));
  EXPECT_EQ(answers.size(), lines.size());
  return answers;
}

const std::string kY = "\xC5\xB8";  // "Ÿ", character 159, in UTF-8

TEST(CliBinary, PrintsTheRequiredBoxAndExitsByOutcome) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::optional<std::string> out;  // exact standard output, where given
    std::string errHas;
  };
  const std::vector<Case> cases = {
      {{"encode", "A B"}, 0, "(A" + kY + "BG)\n", ""},
      {{"encode", ""}, 0, "(0)\n", ""},
      {{"encode", "--check=0", "--", "--"}, 0, "(--)\n", ""},
      // Character 233 adds nothing to the extended check sum and goes to the font as typed.
      {{"encode", "--type", "Extended Code 39", "--hex", "e9"},
       0,
       "\xC2\xA7\xC3\xA9"
       "0\xC2\xAC\n",
       ""},
      // A refusal is no font text: it is said on standard error, as the usage says.
      {{"encode", "Hello"}, 1, "", "tagwright-cli: Code 39 refuses the text: Error in code\n"},
      {{"encode", "--type=EAN-13", "12345"},
       1,
       "",
       "tagwright-cli: EAN-13 refuses the text: Incorrect number of digits\n"},
      // A scanner's whole code with the check digit added: the refusal, then how to type it.
      {{"encode", "--type=EAN-13", "5901234123457"},
       1,
       "",
       "tagwright-cli: EAN-13 refuses the text: Incorrect number of digits\nWith \"Include check-digits\" ticked, type "
       "the 12 digits without the check digit: the check digit is added to them.\n"},
      {{"encode", "--type=UPC-A", "036000291452"}, 1, "", "type the 11 digits without the check digit"},
      // A check sum of 42,000 overflows: the typing error, and no BarcodeOut in a new window.
      {{"encode", std::string(1000, '%')}, 1, "\n", "Invalid barcode. Please retry or change Type."},
      {{}, 2, std::nullopt, "Usage:"},
      {{"encode"}, 2, "", "missing TEXT"},
      {{"encode", "--type", "code 39", "A"}, 2, "", "UPCE+5"},
      {{"encode", "--check", "3", "A"}, 2, "", "--check"},
      {{"encode", "--hex", "4 1"}, 2, "", "--hex"},
      {{"encode", "\xE2\x86\x92"}, 2, "", "Windows-1252"},  // an arrow
      {{"encode", "A", "B"}, 2, "", "more than one TEXT"},
      {{"encode", "--batch", "A"}, 2, "", "--batch"},
      {{"encode", "--bogus", "A"}, 2, "", "--bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome run = RunBinary(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.out) {
      EXPECT_EQ(run.out, *c.out);
    }
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// What goes to standard output, the usage among it, is written or the tool says it was not.
TEST(CliBinary, AFullOrClosedStandardOutputFails) {
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},          {"encode", "--help"}, {"barcode", "--help"},     {"render", "--help"},
      {"print", "--help"}, {"encode", "A B"},    {"encode", "--json", "A"},
  };
  for (const std::string stdoutTo : {">/dev/full", ">&-"}) {
    for (const std::vector<std::string>& args : commands) {
      SCOPED_TRACE(::testing::PrintToString(args) + " " + stdoutTo);
      const Outcome run = RunBinary(args, stdoutTo);
      EXPECT_EQ(run.exitCode, 3);
      EXPECT_EQ(run.err, "tagwright-cli: the output could not be written\n");
    }
  }
}

TEST(CliBinary, UnknownTypeListsEveryName) {
  const Outcome run = RunBinary({"encode", "--type", "Code39", "A"});
  EXPECT_EQ(run.exitCode, 2);
  for (const char* name : {"Code 39", "Royal Mail", "Code 128 - type C", "Telepen ASCII", "UPCE+5"})
    EXPECT_NE(run.err.find(std::string("\n  ") + name), std::string::npos) << name;
}

// What the operator typed is said back as it reads, never handed raw to the terminal: an
// escape sequence would recolour or clear it instead of showing.
TEST(CliBinary, WordsSaidBackShowTheirControlCharacters) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"encode", "--type", "Code\x1b[2J39\xff", "A"}, "unknown --type \"Code\\x1b[2J39\\xff\"; the symbologies are:"},
      {{"barcode", "--size", "1\x07", "A", "--out", "a.svg"},
       "--size takes a number of points from 4 to 400, not \"1\\x07\""},
      {{"encode", "--bogus\r", "A"}, "unknown option \"--bogus\\x0d\""},
      {{"\x1b]0;title\x07"}, "unknown command \"\\x1b]0;title\\x07\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome run = RunBinary(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("tagwright-cli: " + c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07\r"), std::string::npos) << run.err;
  }
}

// A refused text is said on standard error by both commands; standard output keeps what is no
// refusal (the JSON state), and barcode still draws the refusal as the window's box shows it.
TEST(CliBinary, ARefusalIsSaidOnStandardError) {
  const testing::TestFolder dir("cli");
  const std::string svg = dir.Path("refused.svg");
  const Outcome state = RunBinary({"encode", "--json", "--type", "EAN-13", "12345"});
  const Outcome drawn = RunBinary({"barcode", "--type", "EAN-13", "12345", "--out", svg});
  for (const Outcome* run : {&state, &drawn}) {
    EXPECT_EQ(run->exitCode, 1);
    EXPECT_EQ(run->err, "tagwright-cli: EAN-13 refuses the text: Incorrect number of digits\n");
  }
  EXPECT_EQ(Text(json::parse(state.out)["required"]),
            "Incorrect\x9Fnumber\x9Fof\x9F"
            "digits");
  EXPECT_EQ(drawn.out, "");
  EXPECT_TRUE(std::filesystem::exists(svg));
}

// A print server that refuses every connection: a port of 127.0.0.1 bound but not listening,
// held while it lives, so that no scheduler of the machine is asked.
class RefusingPrintServer {
 public:
  RefusingPrintServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~RefusingPrintServer() { ::close(fd_); }
  RefusingPrintServer(const RefusingPrintServer&) = delete;
  RefusingPrintServer& operator=(const RefusingPrintServer&) = delete;
  // CUPS_SERVER=127.0.0.1:PORT, or "" where no port could be had.
  std::string Environment() const { return port_ == 0 ? "" : "CUPS_SERVER=127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

// The printer named on the command line is sought before the label stock is read: where the
// print server cannot tell it, that is what print says, with status 1, whichever the stock.
TEST(CliBinary, PrintSeeksTheNamedPrinterBeforeTheStock) {
  const RefusingPrintServer server;
  ASSERT_NE(server.Environment(), "");
  for (const char* stock : {"L7160", "no such stock"}) {
    SCOPED_TRACE(stock);
    const Outcome run = RunBinary({"print", "--printer", "Tagwright", "--stock", stock}, {}, server.Environment());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tagwright-cli: Nothing was printed: the print server 127.0.0.1 does not answer.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("stock"), std::string::npos) << run.err;
  }
}

TEST(CliBinary, JsonGivesEveryFieldAndBoxAsCodes) {
  const Outcome run = RunBinary({"encode", "--json", "A B"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json j = json::parse(run.out);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"AltText", "BarcodeOut", "CheckDigits", "StartChar", "StopChar", "alttext",
                                            "cdigit", "errors", "required", "startc", "stopc"}));
  EXPECT_EQ(j["required"], json({40, 65, 159, 66, 71, 41}));
  EXPECT_EQ(Text(j["BarcodeOut"]), Text(j["required"]));
  EXPECT_EQ(Text(j["CheckDigits"]), "G");
  EXPECT_EQ(Text(j["StartChar"]), "(");
  EXPECT_EQ(Text(j["StopChar"]), ")");
  EXPECT_EQ(Text(j["AltText"]), "");
  EXPECT_EQ(Text(j["cdigit"]), "G CHR$(71)");
  EXPECT_EQ(Text(j["stopc"]), ") CHR$(41)");
  EXPECT_EQ(Text(j["startc"]), "( CHR$(40)");
  EXPECT_EQ(Text(j["alttext"]), "(AChr$(159)BG)");
  EXPECT_EQ(j["errors"], 0);

  EXPECT_EQ(RunBinary({"encode", "--json", "Hello"}).exitCode, 1);
}

// With the option off EAN-13 leaves CheckDigits alone, so only a kept window shows the old digit.
TEST(CliBatch, KeepGoesOnFromTheRequestBefore) {
  const auto answers = Batch(
      {
          Request("EAN-13", 1, "590123412345"),
          Request("EAN-13", 0, "5901234123457", /*keep=*/true),
          Request("EAN-13", 0, "5901234123457"),
      },
      /*finalLineEnd=*/false);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(Text(answers[0]["CheckDigits"]), "7");
  EXPECT_EQ(Text(answers[1]["CheckDigits"]), "7");
  EXPECT_EQ(Text(answers[2]["CheckDigits"]), "");
  EXPECT_EQ(Text(answers[2]["cdigit"]), "");
  for (const json& a : answers) {
    EXPECT_EQ(a["BarcodeOut"], answers[0]["BarcodeOut"]);
    EXPECT_EQ(a["AltText"], answers[0]["AltText"]);
  }
}

// An unknown name runs nothing: the window stays as it was but for AltText, which is emptied.
TEST(CliBatch, UnknownTypeShowsTheStateAsItStands) {
  const auto answers = Batch({
      Request("EAN-13", 1, "590123412345"),
      Request("ean-13", 1, "", /*keep=*/true),
      Request("ean-13", 1, "590123412345"),
  });
  ASSERT_EQ(answers.size(), 3u);
  ASSERT_FALSE(answers[0]["AltText"].empty());
  for (const char* key :
       {"StartChar", "StopChar", "CheckDigits", "BarcodeOut", "required", "cdigit", "stopc", "startc", "alttext"})
    EXPECT_EQ(answers[1][key], answers[0][key]) << key;
  EXPECT_EQ(answers[1]["AltText"], json::array());
  for (auto it = answers[2].begin(); it != answers[2].end(); ++it)
    EXPECT_EQ(it.value(), it.key() == "errors" ? json(0) : json::array()) << it.key();
}

TEST(CliBatch, MalformedLineAnswersWithAnErrorAndChangesNoState) {
  const std::vector<std::string> malformed = {
      "{\"type\": \"Code 39\"",
      "",
      "[1, 2]",
      R"({"check": 1, "text_hex": ""})",
      R"({"type": 39, "check": 1, "text_hex": ""})",
      R"({"type": "Code 39", "text_hex": ""})",
      R"({"type": "Code 39", "check": 3, "text_hex": ""})",
      R"({"type": "Code 39", "check": -1, "text_hex": ""})",
      R"({"type": "Code 39", "check": 1.0, "text_hex": ""})",
      R"({"type": "Code 39", "check": "1", "text_hex": ""})",
      R"({"type": "Code 39", "check": 1})",
      R"({"type": "Code 39", "check": 1, "text_hex": "414"})",
      R"({"type": "Code 39", "check": 1, "text_hex": "4G"})",
      R"({"type": "Code 39", "check": 1, "text_hex": "", "keep": 1})",
      R"({"type": "Code 39", "check": 1, "text_hex": "", "kep": true})",
      // JSON has no NUL byte; the parser would take one for the end of the text.
      Request("Code 39", 1, "A") + std::string(1, '\0') + "garbage",
      Request("Code 39", 1, "A") + std::string(1, '\0'),
      std::string(9, '[') + std::string(9, ']'),
      R"({"type": ["Code 39"], "check": 1, "text_hex": ""})",
      R"({"type": "Code 39", "check": {"a": [1, {"b": 2}]}, "text_hex": ""})",
  };
  std::vector<std::string> lines = {R"({"type": "Code 39", "check": 1, "text_hex": "41 20 42"})"};
  lines.insert(lines.end(), malformed.begin(), malformed.end());
  lines.push_back(Request("no such type", 1, "", /*keep=*/true));

  const auto answers = Batch(lines);
  ASSERT_EQ(answers.size(), lines.size());
  EXPECT_EQ(answers.front()["required"], json({40, 65, 159, 66, 71, 41}));
  for (std::size_t i = 1; i + 1 < answers.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    ASSERT_EQ(answers[i].size(), 1u);
    const std::string error = answers[i].value("error", "");
    EXPECT_TRUE(error.starts_with("line " + std::to_string(i + 1) + ": ")) << error;
  }
  EXPECT_EQ(answers.back()["required"], answers.front()["required"]);
  EXPECT_EQ(answers.back()["cdigit"], answers.front()["cdigit"]);
}

// Code 39's check sum overflows at 32,809: forty-two times a thousand is too much.
TEST(CliBatch, CountsTypingErrorsPerRequest) {
  const std::string overflow(1000, '%');
  const auto answers = Batch({
      Request("Code 39", 1, overflow),
      Request("Code 39", 1, "A B"),
      Request("Code 39", 1, overflow, /*keep=*/true),
      Request("Code 39", 0, overflow),
  });
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["errors"], 1);
  EXPECT_EQ(answers[0]["BarcodeOut"], json::array());
  EXPECT_EQ(answers[1]["errors"], 0);
  // The failed run leaves BarcodeOut and the box as the run before wrote them.
  EXPECT_EQ(answers[2]["errors"], 1);
  EXPECT_EQ(answers[2]["required"], answers[1]["required"]);
  EXPECT_EQ(answers[2]["CheckDigits"], json::array());
  EXPECT_EQ(answers[3]["errors"], 0);
  EXPECT_EQ(Text(answers[3]["BarcodeOut"]), "(" + overflow + ")");
}

// A batch line of any shape or length costs about its own bytes, up to the longest line kept:
// deep nesting is refused before it is parsed, a line too long is skipped to its end, and the
// members of a wide line are dropped as they are read. Each is answered in its place and the
// next line as if it were the first.
TEST(CliBatch, LinesOfAnyShapeAreAnsweredInLittleMemory) {
  struct Case {
    const char* name;
    std::string line;
  };
  std::string wide = "[";
  while (wide.size() < (8u << 20)) wide += "{},";
  wide += "{}]";
  std::string keys = "{";
  for (int i = 0; keys.size() < (8u << 20); ++i) keys += "\"k" + std::to_string(i) + "\":0,";
  keys += "\"end\":0}";
  const std::vector<Case> cases = {
      {"a line of nothing", ""},
      {"8 MiB of [", std::string(8u << 20, '[')},
      {"20 MiB of [, past the longest line", std::string(20u << 20, '[')},
      {"8 MiB of {} in an array", wide},
      {"8 MiB of unknown keys", keys},
  };
  const testing::TestFolder dir("batch");
  const std::filesystem::path input = dir / "in", output = dir / "out";
  long baseline = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(input, std::ios::binary) << c.line << '\n' << Request("Code 39", 1, "A B") << '\n';
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!std::freopen(input.c_str(), "rb", stdin) || !std::freopen(output.c_str(), "wb", stdout)) ::_exit(100);
      ::execl(TAGWRIGHT_CLI, TAGWRIGHT_CLI, "encode", "--batch", static_cast<char*>(nullptr));
      ::_exit(101);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::istringstream lines(dir.Read(output));
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_TRUE(json::parse(first).value("error", "").starts_with("line 1: ")) << first.substr(0, 200);
    EXPECT_EQ(json::parse(second)["required"], json({40, 65, 159, 66, 71, 41}));
    // The first case, a line of nothing, is the program's own size. The longest line kept and
    // the parser's passing values (more of them under AddressSanitizer, which holds freed
    // memory back a while) stay within 128 MiB; parsed into values, these lines took 0.2 to
    // 1.5 GB.
    if (baseline == 0) baseline = usage.ru_maxrss;
    EXPECT_LT(usage.ru_maxrss - baseline, 128 * 1024) << "kilobytes at the peak, over " << baseline;
  }
}

TEST(CliBatch, AnswersEveryRequestOfALargeBatch) {
  const std::vector<std::string> kinds = {
      Request("Code 39", 1, "CODE39"),
      Request("EAN+5", 1, "59012341234552495"),
      Request("Code 128 - type C", 2, "0123456789", /*keep=*/true),
      Request("Telepen ASCII", 0, "\x80\xFF"),
  };
  constexpr std::size_t kRequests = 100'000;
  std::string input;
  for (std::size_t i = 0; i < kRequests; ++i) (input += kinds[i % kinds.size()]) += '\n';

  std::istringstream in(input);
  std::ostringstream out, err;
  const std::vector<std::string> args = {"encode", "--batch"};
  ASSERT_EQ(RunCli(args, in, out, err), 0);

  // The last round of requests answers as the same round run alone.
  std::vector<std::string> lines;
  std::istringstream outLines(out.str());
  for (std::string line; std::getline(outLines, line);) lines.push_back(std::move(line));
  ASSERT_EQ(lines.size(), kRequests);
  const auto alone = Batch(kinds);
  for (std::size_t k = 0; k < kinds.size(); ++k)
    EXPECT_EQ(json::parse(lines[kRequests - kinds.size() + k]), alone[k]) << k;
}

}  // namespace
}  // namespace tagwright
