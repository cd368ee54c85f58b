#pragma once
// What the stock tests share: the committed catalogue, and a home of the test's own (HOME and
// XDG_CONFIG_HOME in a folder of the test's own), so that the user's own template files are the
// test's and nobody else's.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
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
  StockTestHome() { home_.BecomeHome(); }

  // The folder the user's templates are saved in, and read from first.
  std::filesystem::path TemplateFolder() const { return home_ / "config" / "libglabels" / "templates"; }

  testing::TestFolder home_{"stock"};
};

}  // namespace tagwright
