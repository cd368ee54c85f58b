#pragma once
// For window tests: the main window shown and activated, with its settings file in a folder of
// the test's own that goes with the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <memory>

#include "TestFolder.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"

namespace tagwright::testing {

class ShownMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>();
    window->SetSettingsPath(dir.Path("VomoSett.txt"));
    window->show();
    QApplication::processEvents();  // the first activation
  }
  void TearDown() override {
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void ClickPreview() { qobject_cast<QPushButton*>(window->Control("Command4"))->click(); }
  // The preview window's Close.
  void ClickClose() {
    window->OpenPreview()->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TestFolder dir{"window"};
  std::unique_ptr<MainWindow> window;
};

}  // namespace tagwright::testing
