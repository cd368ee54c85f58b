#pragma once
// Independent readers run on a picture the program drew: ZXingReader (zxing-cpp), which reads
// Data Matrix, QR and EAN-13 and tells the symbology identifier and the very bytes it read,
// and zbarimg, which reads QR and EAN-13.
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tagwright::testing {

// A word for the shell, whatever it holds.
inline std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What a command line writes on standard output.
inline std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) out.append(buf.data(), n);
  return out;
}

struct ZxingReading {
  std::string format;      // "DataMatrix", "QRCode", "EAN-13"
  std::string identifier;  // "]d2"
  std::string bytes;       // the data as the symbol carries it, byte for byte
};

// Every symbol ZXingReader finds in the picture.
inline std::vector<ZxingReading> ReadWithZxing(const std::string& reader, const std::filesystem::path& picture) {
  std::vector<ZxingReading> found;
  std::istringstream lines(CommandOutput(ShellWord(reader) + " " + ShellWord(picture.string()) + " 2>&1"));
  const auto value = [](const std::string& line) {
    return line.substr(line.find_first_not_of(' ', line.find(':') + 1));
  };
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Text:")) found.emplace_back();
    if (found.empty()) continue;
    if (line.starts_with("Format:")) found.back().format = value(line);
    if (line.starts_with("Identifier:")) found.back().identifier = value(line);
    if (line.starts_with("Bytes:")) {
      std::istringstream hex(value(line));
      for (unsigned byte = 0; hex >> std::hex >> byte;) found.back().bytes += static_cast<char>(byte);
    }
  }
  return found;
}

// Every symbol zbarimg finds in the picture, a line each as it writes them: "QR-Code:DATA".
inline std::vector<std::string> ReadWithZbar(const std::filesystem::path& picture) {
  std::vector<std::string> found;
  std::istringstream lines(CommandOutput("zbarimg --nodbus -q " + ShellWord(picture.string()) + " 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) found.push_back(line);
  return found;
}

}  // namespace tagwright::testing
