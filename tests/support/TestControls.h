#pragma once
// The main window's controls for the tests: a new window's values by control name, with a
// record of the window's calls, so a test can tell what was read or set and in what order.
// Uses GoogleTest: a name the window does not have fails the running test.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tickets/HeldControls.h"

namespace tagwright {

class TestControls : public HeldControls {
 public:
  // Loaded: "Code 39" in the symbology box ("ctype"), as the window's loading puts it there.
  // BeforeLoading: that box still empty.
  enum class Window { Loaded, BeforeLoading };
  explicit TestControls(Window window = Window::Loaded);

  // The window's calls: recorded in `reads` and `sets`. A set takes the value, then runs
  // `rules` as the window runs its change handlers, inside the call. A box takes only 0, 1 or 2.
  std::string GetText(std::string_view control) override;
  int GetCheck(std::string_view control) override;
  void SetText(std::string_view control, std::string_view value) override;
  void SetCheck(std::string_view control, int value) override;

  // For arranging and checking: not recorded, and no rules run.
  void Put(std::string_view control, std::string_view text);
  void Put(std::string_view control, int check);
  const std::string& TextOf(std::string_view control) const;
  int CheckOf(std::string_view control) const;

  struct Use {
    std::string control;
    std::size_t stamp = 0;  // what `stamp` gave at the call, or 0 without one
  };
  std::vector<Use> reads;
  std::vector<Use> sets;
  int ReadsOf(std::string_view control) const { return Count(reads, control); }
  int SetsOf(std::string_view control) const { return Count(sets, control); }
  std::vector<std::string> SetControls() const;  // in the order they were set

  // Marks each call, e.g. with how many surface calls came before it; 0 when empty.
  std::function<std::size_t()> stamp;
  // The window's change handlers, run inside each set with the control just set.
  std::function<void(TestControls&, std::string_view control)> rules;

 private:
  void Note(std::vector<Use>& uses, std::string_view control);
  static int Count(const std::vector<Use>& uses, std::string_view control);
};

}  // namespace tagwright
