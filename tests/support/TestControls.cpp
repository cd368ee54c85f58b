#include "TestControls.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tickets/TicketSheet.h"

namespace tagwright {

TestControls::TestControls(Window window) {
  if (window == Window::BeforeLoading) HeldControls::SetText(kSymbologyControl, "");
}

std::string TestControls::GetText(std::string_view control) {
  Note(reads, control);
  return TextOf(control);
}

int TestControls::GetCheck(std::string_view control) {
  Note(reads, control);
  return CheckOf(control);
}

void TestControls::SetText(std::string_view control, std::string_view value) {
  Note(sets, control);
  Put(control, value);
  if (rules) rules(*this, control);
}

void TestControls::SetCheck(std::string_view control, int value) {
  EXPECT_TRUE(value >= 0 && value <= 2) << control << " set to " << value;
  Note(sets, control);
  Put(control, value);
  if (rules) rules(*this, control);
}

void TestControls::Put(std::string_view control, std::string_view text) {
  TextOf(control);  // fails on a name the window does not have
  HeldControls::SetText(control, text);
}

void TestControls::Put(std::string_view control, int check) {
  CheckOf(control);
  HeldControls::SetCheck(control, check);
}

const std::string& TestControls::TextOf(std::string_view control) const {
  static const std::string kNone;
  const std::string* text = FindText(control);
  if (!text) ADD_FAILURE() << "no text control " << control;
  return text ? *text : kNone;
}

int TestControls::CheckOf(std::string_view control) const {
  const int* check = FindCheck(control);
  if (!check) ADD_FAILURE() << "no check box " << control;
  return check ? *check : 0;
}

std::vector<std::string> TestControls::SetControls() const {
  std::vector<std::string> controls;
  for (const Use& use : sets) controls.push_back(use.control);
  return controls;
}

void TestControls::Note(std::vector<Use>& uses, std::string_view control) {
  uses.push_back({std::string(control), stamp ? stamp() : 0});
}

int TestControls::Count(const std::vector<Use>& uses, std::string_view control) {
  return static_cast<int>(std::count_if(uses.begin(), uses.end(), [&](const Use& use) { return use.control == control; }));
}

}  // namespace tagwright
