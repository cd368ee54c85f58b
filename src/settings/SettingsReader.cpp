#include "settings/SettingsReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

namespace tagwright {
namespace {

constexpr std::string_view kSeparators = ",\r\n";

bool IsSeparator(char c) noexcept { return c == ',' || c == '\r' || c == '\n'; }

// The first separator at or after `from`, or npos. memchr for each separator over blocks, each
// stopping at the nearest one found so far: a bare value of a gigabyte is passed over at the
// speed of memory, where a test of every character against three took seconds.
std::size_t FindSeparator(std::string_view piece, std::size_t from) noexcept {
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = from; at < piece.size(); at += kBlock) {
    const char* block = piece.data() + at;
    std::size_t length = std::min(kBlock, piece.size() - at);
    const char* nearest = nullptr;
    for (const char separator : kSeparators) {
      if (const void* hit = std::memchr(block, separator, length)) {
        nearest = static_cast<const char*>(hit);
        length = static_cast<std::size_t>(nearest - block);
      }
    }
    if (nearest != nullptr) return static_cast<std::size_t>(nearest - piece.data());
  }
  return std::string_view::npos;
}
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadFileNumber(std::string_view text, double& value) noexcept {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa = i;
  bool digits = false;
  while (i < n && IsDigit(text[i])) ++i, digits = true;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (i != n) return false;
  // from_chars takes a minus but no plus, and reads the same whatever the locale.
  const std::size_t from = (text[0] == '+') ? mantissa : 0;
  double read = 0;
  const auto [end, ec] = std::from_chars(text.data() + from, text.data() + n, read);
  if (ec != std::errc() || end != text.data() + n) return false;
  value = read;
  return true;
}

bool SettingsReader::Feed(std::string_view piece) {
  std::size_t i = 0;
  const std::size_t n = piece.size();
  while (i < n && count_ < values_.size()) {
    switch (state_) {
      case State::BeforeValue: {
        const char c = piece[i];
        if (afterCR_) {
          afterCR_ = false;
          if (c == '\n') {
            ++i;
            break;
          }
        }
        if (c == ' ') {
          ++i;
        } else if (c == '"') {
          current_.kind = SettingsValue::Text;
          state_ = State::Quoted;
          ++i;
        } else if (IsSeparator(c)) {
          AtSeparator(c);  // nothing between two separators: an empty value
          ++i;
        } else {
          current_.kind = SettingsValue::Text;
          state_ = State::Bare;
        }
        break;
      }
      case State::Quoted: {
        const std::size_t quote = piece.find('"', i);
        if (quote == std::string_view::npos) {
          Keep(piece.substr(i));
          i = n;
        } else {
          Keep(piece.substr(i, quote - i));
          state_ = State::AfterQuote;
          i = quote + 1;
        }
        break;
      }
      case State::AfterQuote:
      case State::Bare: {
        const std::size_t end = FindSeparator(piece, i);
        const std::size_t stop = end == std::string_view::npos ? n : end;
        if (state_ == State::Bare) Keep(piece.substr(i, stop - i));
        if (end == std::string_view::npos) {
          i = n;
        } else {
          AtSeparator(piece[end]);
          i = end + 1;
        }
        break;
      }
    }
  }
  return count_ < values_.size();
}

std::array<SettingsValue, kSettingsFieldCount> SettingsReader::Finish() {
  if (state_ != State::BeforeValue && count_ < values_.size()) EndValue();
  return std::move(values_);
}

void SettingsReader::AtSeparator(char c) {
  EndValue();
  afterCR_ = c == '\r';
}

void SettingsReader::Keep(std::string_view part) {
  if (current_.tooLong) return;
  if (part.size() > most_ - current_.text.size()) {
    current_.tooLong = true;
    current_.kind = SettingsValue::Empty;
    std::string().swap(current_.text);  // its memory goes back now, not at the value's end
    return;
  }
  current_.text.append(part);
}

void SettingsReader::EndValue() {
  if (state_ == State::Bare && !current_.tooLong) {
    std::string& text = current_.text;
    text.erase(text.find_last_not_of(' ') + 1);  // never all blanks: a bare value starts with a non-blank
    if (ReadFileNumber(text, current_.number)) current_.kind = SettingsValue::Number;
  }
  values_[count_++] = std::move(current_);
  current_ = SettingsValue{};
  state_ = State::BeforeValue;
}

std::array<SettingsValue, kSettingsFieldCount> ParseSettingsLine(std::string_view bytes) {
  SettingsReader reader;
  reader.Feed(bytes);
  return reader.Finish();
}

}  // namespace tagwright
