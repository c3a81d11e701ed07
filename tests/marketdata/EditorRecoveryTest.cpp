// The editor's recovery files: what KeepUnsavedTexts keeps when the program is ended by a signal,
// and what the next opening of the file does with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Paths.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DataFileEditor.h"
#include "platform/recording/RecordingEditor.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class EditorRecovery : public ::testing::Test {
 protected:
  EditorRecovery() : cwd_(dir_.path()), window_(state_, platform_, "ORVANT 1.5"), editors_(platform_) {}
  // A test may end with changed text still open. Discard is queued first so that closing has an
  // answer to its question, and this runs while the window and the editors still exist.
  ~EditorRecovery() override {
    if (window_.Editor() != nullptr) {
      editors_.saveChangesAnswers = {FileEditorView::Answer::Discard};
      window_.Editor()->CloseWindow();
    }
  }
  // The file name is queued before the open command asks for it. An answer about a recovery file
  // must likewise be set before calling this.
  RecordingEditor& Open(const std::string& path) {
    window_.Command(CM_EDITDATAFILE);
    editors_.openNames.push_back(path);
    editors_.Open()->Choose(CM_FILEOPEN);
    return *editors_.Open();
  }
  void Close() {
    editors_.saveChangesAnswers = {FileEditorView::Answer::Discard};
    window_.Editor()->CloseWindow();
  }

  test::TempDir dir_;
  test::ScopedCwd cwd_;
  RecordingPlatform platform_;
  ProgramState state_;
  TMainWindow window_;
  RecordingEditors editors_;
};

TEST_F(EditorRecovery, OnlyAChangedTextIsKeptAndAnUntitledOneInTheCurrentDirectory) {
  const std::string path = dir_ / "A.DAT";
  test::WriteFile(path, "one\r\n");
  Open(path);
  TFileWindow::KeepUnsavedTexts();
  EXPECT_FALSE(fs::exists(path + ".recovered")) << "an unchanged text is kept nowhere";
  // Closed so that the editor typed into below is the new, untitled one.
  Close();

  window_.Command(CM_EDITDATAFILE);
  editors_.Open()->Type("typed, never saved\n");
  TFileWindow::KeepUnsavedTexts();
  // The typed "\n" reaches the recovery file as "\r\n".
  EXPECT_EQ(test::ReadFile(dir_ / "untitled.recovered"), "typed, never saved\r\n");
}

TEST_F(EditorRecovery, ADeclinedRecoveryIsRemovedAndTheFileOpensAsItIs) {
  const std::string path = dir_ / "B.DAT";
  test::WriteFile(path, "one\r\n");
  // The recovery file lies beside the original, with the suffix added to the full name:
  // B.DAT.recovered.
  test::WriteFile(path + ".recovered", "kept\r\n");
  editors_.recoveredAnswers = {false};
  RecordingEditor& editor = Open(path);
  EXPECT_EQ(editors_.recoveredQuestions, std::vector<std::string>{"B.DAT"});
  // The text comes from B.DAT, not from the recovery file, with its line end held as "\n".
  EXPECT_EQ(editor.text, "one\n");
  EXPECT_FALSE(editor.modified);
  EXPECT_FALSE(fs::exists(path + ".recovered"));
  Close();

  // No recovery file, no question.
  Open(path);
  // Still the one question from the first opening.
  EXPECT_EQ(editors_.recoveredQuestions.size(), 1u);
}

}  // namespace
