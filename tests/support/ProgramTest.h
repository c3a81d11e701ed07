#pragma once
// A program as the tests run its commands and dialogs: a program state, a recording platform and
// the main window over them, as the desktop program has them. `Program` is the program itself,
// for a test that needs one of its own (one per case of a table); `ProgramTest` is the fixture
// that holds one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "platform/recording/RecordingPlatform.h"

namespace test {

class Program {
 public:
  // `startUp`: Headless, the test sets the paths itself; ReadPathsFile, the window reads the
  // paths file of the directory that is current when it is made, as the desktop program does.
  explicit Program(TMainWindow::StartUp startUp = TMainWindow::StartUp::Headless) : startUp_(startUp) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The main window, made at the first call: a test that makes its base directory current
  // calls it after that, where the window of the program would start.
  TMainWindow& Window() {
    if (window_ == nullptr) window_ = std::make_unique<TMainWindow>(state, platform, "ORVANT 1.5", startUp_);
    return *window_;
  }

  RecordingPlatform platform;
  ProgramState state;

 private:
  const TMainWindow::StartUp startUp_;
  std::unique_ptr<TMainWindow> window_;  // after the state and platform it works on
};

class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(TMainWindow::StartUp startUp = TMainWindow::StartUp::Headless) : program_(startUp) {}

  TMainWindow& Window() { return program_.Window(); }
  // Whether the command `id` is enabled in the window's menu.
  bool Enabled(int id) { return Window().GetMenu()->IsEnabled(id); }
  // The ids of the road's items from PreProcess Data to Graphs (111 to 116) that are enabled.
  std::vector<int> EnabledAnalysisItems() {
    std::vector<int> ids;
    for (int id = CM_PREPROCESSDATA; id <= CM_GRAPHS; ++id)
      if (Enabled(id)) ids.push_back(id);
    return ids;
  }

 private:
  Program program_;

 protected:
  RecordingPlatform& platform_ = program_.platform;
  ProgramState& state_ = program_.state;
};

}  // namespace test
