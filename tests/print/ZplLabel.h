#pragma once
// A label printer's side of a print, for the tests: the port a CUPS socket queue sends its job
// to, and the label that CUPS's Zebra ZPL driver (rastertolabel) sends there, read back as the
// printer's own dots.
//
// The driver downloads each label as one graphic, ~DG<name>,<bytes>,<bytes a row>,<hex rows>,
// and prints it at 0,0 with ^POI (turned over, which is the printer's business): the graphic
// stands as the page does, its first row the page's top, its first dot the page's left edge.
// The rows are compressed: G..Y repeat the next hex digit 1..19 times, g..z add 20..400 in
// steps of 20, "," ends a row with zeros, "!" with ones, ":" repeats the row before.
#include <QByteArray>
#include <QTcpServer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::testing {

// Listens on 127.0.0.1:port from construction on, so that a job sent meanwhile waits in the
// system's queue of connections.
class LabelPort {
 public:
  explicit LabelPort(std::uint16_t port);
  bool Listening() const { return server_.isListening(); }
  // Everything that one connection sent until its sender closed it; what came, cut short,
  // when the deadline passed first, and nothing when no one connected.
  QByteArray Receive(std::chrono::milliseconds deadline);

 private:
  QTcpServer server_;
};

// One label as dots, row by row, eight to a byte from the left, 1 for black (as a PBM's rows).
struct LabelGraphic {
  int bytesPerRow = 0;
  int rows = 0;
  int printWidth = 0;  // ^PW: the label's width in dots, at most bytesPerRow * 8
  std::vector<std::uint8_t> bytes;

  int Width() const noexcept { return bytesPerRow * 8; }
  bool Black(int x, int y) const noexcept {
    return (bytes[static_cast<std::size_t>(y * bytesPerRow + x / 8)] >> (7 - x % 8) & 1) != 0;
  }
  // The widths of a row's bars and spaces in turn, in dots, from its first black dot to its
  // last; empty for a white row.
  std::vector<int> Runs(int y) const;
  // Written as a binary PBM (P4), which zbarimg reads.
  bool WritePbm(const std::filesystem::path& file) const;
};

// The first graphic of a ZPL stream; false, with why in `error`, for a stream that is not as
// the driver writes it.
bool DecodeLabelGraphic(std::string_view zpl, LabelGraphic& out, std::string& error);

}  // namespace tagwright::testing
