#pragma once
// The reading of the settings file fed in pieces, so that a file of any size is read only as
// far as its 70th value and never has to be held whole. ParseSettingsLine feeds it one piece;
// RestoreSettings feeds it the file as it reads it. The rules are those of ParseSettingsLine.
#include <array>
#include <cstddef>
#include <string_view>

#include "settings/SettingsFile.h"

namespace tagwright {

class SettingsReader {
 public:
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

  std::array<SettingsValue, kSettingsFieldCount> values_{};
  std::size_t count_ = 0;  // values complete
  State state_ = State::BeforeValue;
  bool afterCR_ = false;  // the last separator was a CR, so an LF right after it belongs to it
  SettingsValue current_;
};

}  // namespace tagwright
