#pragma once
// The fixture of a test that runs the program's commands and dialogs: a program state, a
// recording platform and the main window over them, as the desktop program has them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "platform/recording/RecordingPlatform.h"

namespace test {

class ProgramTest : public ::testing::Test {
 protected:
  // `startUp`: Headless, the test sets the paths itself; ReadPathsFile, the window reads the
  // paths file of the directory that is current when it is made, as the desktop program does.
  explicit ProgramTest(TMainWindow::StartUp startUp = TMainWindow::StartUp::Headless) : startUp_(startUp) {}

  // The main window, made at the first call: a fixture that makes its base directory current
  // calls it after that, in its constructor, where the window of the program would start.
  TMainWindow& Window() {
    if (window_ == nullptr) window_ = std::make_unique<TMainWindow>(state_, platform_, "ORVANT 1.5", startUp_);
    return *window_;
  }
  // Whether the command `id` is enabled in the window's menu.
  bool Enabled(int id) { return Window().GetMenu()->IsEnabled(id); }
  // The ids of the road's items from PreProcess Data to Graphs (111 to 116) that are enabled.
  std::vector<int> EnabledAnalysisItems() {
    std::vector<int> ids;
    for (int id = CM_PREPROCESSDATA; id <= CM_GRAPHS; ++id)
      if (Enabled(id)) ids.push_back(id);
    return ids;
  }

  RecordingPlatform platform_;
  ProgramState state_;

 private:
  const TMainWindow::StartUp startUp_;
  std::unique_ptr<TMainWindow> window_;  // after the state and platform it works on
};

}  // namespace test
