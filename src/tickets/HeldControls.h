#pragma once
// The main window's controls as plain values, by control name, without a window: what the
// command-line tool lays out and prints from, and what tests and fuzzers hand to the sheet.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "settings/SettingsFile.h"

namespace tagwright {

// A new window's values until set, the boxes outside the settings file that the sheet reads
// included. Unknown names read as empty or 0 and are kept when set.
class HeldControls : public SettingsControls {
 public:
  HeldControls();
  std::string GetText(std::string_view control) override;
  int GetCheck(std::string_view control) override;
  void SetText(std::string_view control, std::string_view value) override;
  void SetCheck(std::string_view control, int value) override;

 private:
  // Hashed: a full sheet reads some seventy values a ticket.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
  };
  template <class T>
  using ByName = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;
  ByName<std::string> texts_;
  ByName<int> checks_;
};

}  // namespace tagwright
