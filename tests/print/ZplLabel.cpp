#include "ZplLabel.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <fstream>
#include <memory>

namespace tagwright::testing {

LabelPort::LabelPort(std::uint16_t port) { server_.listen(QHostAddress::LocalHost, port); }

QByteArray LabelPort::Receive(std::chrono::milliseconds deadline) {
  QElapsedTimer clock;
  clock.start();
  const auto left = [&] { return static_cast<int>(std::max<qint64>(0, deadline.count() - clock.elapsed())); };
  if (!server_.waitForNewConnection(left())) return {};
  const std::unique_ptr<QTcpSocket> peer(server_.nextPendingConnection());
  QByteArray received;
  // False once the sender closed (or the time is up): what it sent before is read all the same.
  while (peer->waitForReadyRead(left())) received += peer->readAll();
  received += peer->readAll();
  return received;
}

std::vector<int> LabelGraphic::Runs(int y) const {
  std::vector<int> runs;
  int first = 0, last = Width();
  while (first < last && !Black(first, y)) ++first;
  while (last > first && !Black(last - 1, y)) --last;
  for (int x = first; x < last;) {
    const bool black = Black(x, y);
    int end = x;
    while (end < last && Black(end, y) == black) ++end;
    runs.push_back(end - x);
    x = end;
  }
  return runs;
}

bool LabelGraphic::WritePbm(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  out << "P4\n" << Width() << ' ' << rows << '\n';
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole number at `at`, as in "406" of "^PW406", and `at` moved past it; 0 without one.
int NumberAt(std::string_view zpl, std::size_t& at) {
  int n = 0;
  for (; at < zpl.size() && zpl[at] >= '0' && zpl[at] <= '9'; ++at) n = n * 10 + (zpl[at] - '0');
  return n;
}

}  // namespace

bool DecodeLabelGraphic(std::string_view zpl, LabelGraphic& out, std::string& error) {
  out = {};
  // ~DGR:CUPS.GRF,10353,51,<rows>
  const std::size_t start = zpl.find("~DG");
  const std::size_t nameEnd = start == std::string_view::npos ? start : zpl.find(',', start);
  if (nameEnd == std::string_view::npos) {
    error = "no ~DG graphic";
    return false;
  }
  std::size_t at = nameEnd + 1;
  const auto commaAt = [&] { return at < zpl.size() && zpl[at++] == ','; };
  const int total = NumberAt(zpl, at);
  const bool separated = commaAt();
  out.bytesPerRow = NumberAt(zpl, at);
  if (!separated || !commaAt() || total <= 0 || out.bytesPerRow <= 0 || total % out.bytesPerRow != 0) {
    error = "a graphic of " + std::to_string(total) + " bytes in rows of " + std::to_string(out.bytesPerRow);
    return false;
  }
  const std::size_t rowDigits = 2 * static_cast<std::size_t>(out.bytesPerRow);
  std::string digits, row;  // the rows in hex, and the row being read
  int count = 0;            // how often the next digit stands, 0 for once
  const auto endRow = [&](char fill) {
    row.resize(rowDigits, fill);
    digits += row;
    row.clear();
  };
  for (; at < zpl.size() && zpl[at] != '^' && zpl[at] != '~'; ++at) {
    const char c = zpl[at];
    if (c >= 'G' && c <= 'Y') {
      count += c - 'G' + 1;
    } else if (c >= 'g' && c <= 'z') {
      count += (c - 'g' + 1) * 20;
    } else if (HexValue(c) >= 0) {
      row.append(static_cast<std::size_t>(std::max(count, 1)), c);
      count = 0;
      if (row.size() > rowDigits) {
        error = "a row longer than " + std::to_string(rowDigits) + " digits";
        return false;
      }
      if (row.size() == rowDigits) endRow('0');
    } else if (c == ',' || c == '!') {
      endRow(c == ',' ? '0' : 'F');
    } else if (c == ':') {
      if (digits.size() < rowDigits || !row.empty()) {
        error = "\":\" before a whole row";
        return false;
      }
      digits += digits.substr(digits.size() - rowDigits);
    } else if (c != '\n' && c != '\r') {
      error = std::string("an unknown character '") + c + "' in the graphic";
      return false;
    }
  }
  if (!row.empty() || digits.size() != 2 * static_cast<std::size_t>(total)) {
    error = "a graphic of " + std::to_string(digits.size() / 2) + " bytes, not " + std::to_string(total);
    return false;
  }
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out.bytes.push_back(static_cast<std::uint8_t>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
  out.rows = total / out.bytesPerRow;
  if (std::size_t pw = zpl.find("^PW"); pw != std::string_view::npos) {
    pw += 3;
    out.printWidth = NumberAt(zpl, pw);
  }
  return true;
}

}  // namespace tagwright::testing
