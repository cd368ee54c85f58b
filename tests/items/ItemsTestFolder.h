#pragma once
// A folder of the test's own in the build tree, removed with all it holds when the test ends;
// XDG_DATA_HOME points into it, so that the default item list is never the user's. Its clock
// moves one second on each reading, so that "changed since printed" never hangs on a tie.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "items/ItemStore.h"

namespace tagwright {

// A test's name made of a fixture's description: its letters and digits.
inline std::string CaseName(const char* what) {
  std::string name;
  for (; *what; ++what)
    if (std::isalnum(static_cast<unsigned char>(*what))) name += *what;
  return name;
}

// An item with every field set, the prices written as shops write them.
inline Item FullItem() {
  Item item;
  item.barcode = "4006381333931";
  item.name = "Caf\xE9 \x80 \xA3 \"best\"";
  item.stockNo = "C-17";
  item.script = "line 1\nline 2";
  item.normalPriceExcl = "1,66";
  item.normalPriceIncl = "1,99";
  item.specialPriceExcl = "";
  item.specialPriceIncl = "1.49";
  item.symbology = "EAN-13";
  item.quantity = 3;
  return item;
}

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(TAGWRIGHT_ITEMS_TEST_DIR);
    std::string pattern = std::string(TAGWRIGHT_ITEMS_TEST_DIR) + "/items-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  ItemStore::Clock Clock() {
    return [this] { return time_ += 1000; };
  }

  std::filesystem::path dir_;
  Timestamp time_ = 1'700'000'000'000;
};

}  // namespace tagwright
