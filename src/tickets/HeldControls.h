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

  // The value held under a control name, or null when none is held. Not virtual: a subclass
  // that records the window's calls reads its own values through these without a record.
  const std::string* FindText(std::string_view control) const { return Find(texts_, control); }
  const int* FindCheck(std::string_view control) const { return Find(checks_, control); }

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

  template <class T>
  static const T* Find(const ByName<T>& values, std::string_view control) {
    const auto it = values.find(control);
    return it == values.end() ? nullptr : &it->second;
  }
};

}  // namespace tagwright
