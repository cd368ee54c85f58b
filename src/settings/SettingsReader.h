#pragma once
// The reading of the settings file fed in pieces, so that a file of any size is read only as
// far as its 70th value and never has to be held whole. ParseSettingsLine feeds it one piece;
// RestoreSettings feeds it the file as it reads it. The rules are those of ParseSettingsLine.
// No value it keeps, or is reading, grows beyond its limit, whatever it is fed.
#include <array>
#include <cstddef>
#include <string_view>

#include "settings/SettingsFile.h"

namespace tagwright {

class SettingsReader {
 public:
  // mostValueBytes: the longest value kept; longer ones are tooLong. Tests and the fuzzer pass
  // small ones.
  explicit SettingsReader(std::size_t mostValueBytes = kMostSettingsValueBytes) : most_(mostValueBytes) {}

  // Reads on where the previous piece ended. Gives false once the 70th value is complete and
  // the rest of the file is not wanted.
  bool Feed(std::string_view piece);
  // The file has ended: a value still open (an unclosed quote, a last value without a line
  // end) is complete as it stands. Call once.
  std::array<SettingsValue, kSettingsFieldCount> Finish();

 private:
  enum class State { BeforeValue, Quoted, AfterQuote, Bare };
  void EndValue();
  void AtSeparator(char c);
  void Keep(std::string_view part);

  std::size_t most_;

  std::array<SettingsValue, kSettingsFieldCount> values_{};
  std::size_t count_ = 0;  // values complete
  State state_ = State::BeforeValue;
  bool afterCR_ = false;  // the last separator was a CR, so an LF right after it belongs to it
  SettingsValue current_;
};

}  // namespace tagwright
