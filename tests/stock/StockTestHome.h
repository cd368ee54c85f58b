#pragma once
// What the stock tests share: the committed catalogue, and a home of the test's own (HOME and
// XDG_CONFIG_HOME in a new temporary folder, removed afterwards), so that the user's own
// template files are the test's and nobody else's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "stock/StockCatalogue.h"

namespace tagwright {

inline const StockCatalogue& CommittedCatalogue() {
  static const StockCatalogue catalogue = [] {
    StockCatalogue c;
    const MaybeProblem problem = LoadCatalogue(TAGWRIGHT_STOCK_CATALOGUE, c);
    EXPECT_FALSE(problem) << problem->text;
    return c;
  }();
  return catalogue;
}

class StockTestHome : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tagwright-stock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    config_ = home_ / "config";
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  // The folder the user's templates are saved in, and read from first.
  std::filesystem::path TemplateFolder() const { return config_ / "libglabels" / "templates"; }

  // Writes text into a file below the home, making its folders.
  std::string WriteFile(const std::filesystem::path& path, const std::string& text) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::filesystem::path home_, config_;
};

}  // namespace tagwright
