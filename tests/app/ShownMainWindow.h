#pragma once
// For window tests: the main window shown and activated, with its settings file in a folder of
// the test's own that goes with the test.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "app/PreviewWindow.h"

namespace tagwright::testing {

class ShownMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tagwright-window-" + std::to_string(getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    window = std::make_unique<MainWindow>();
    window->SetSettingsPath((dir / "VomoSett.txt").string());
    window->show();
    QApplication::processEvents();  // the first activation
  }
  void TearDown() override {
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove_all(dir);
  }
  void ClickPreview() { qobject_cast<QPushButton*>(window->Control("Command4"))->click(); }
  // The preview window's Close.
  void ClickClose() {
    window->OpenPreview()->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::filesystem::path dir;
  std::unique_ptr<MainWindow> window;
};

}  // namespace tagwright::testing
