// The editor's Save over a file that another program replaced while it was open (an import onto
// it, an added bar): asked first, so that the other program's work is not lost unseen.
#include <gtest/gtest.h>

#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DataFileEditor.h"
#include "platform/recording/RecordingEditor.h"
#include "tests/support/TestSupport.h"

namespace {

class EditorChangedOnDisk : public ::testing::Test {
 protected:
  EditorChangedOnDisk() : cwd_(dir_.path()), window_(state_, platform_, "ORVANT 1.5"), editors_(platform_) {
    test::WriteFile(path_, "930104 1 2 1 1.5\r\n");
    test::WriteFile(csv_, "Date,Open,High,Low,Close\n2010-06-01,10,11,9,10.5\n");
    window_.Command(CM_EDITDATAFILE);
    editors_.openNames.push_back(path_);
    editors_.Open()->Choose(CM_FILEOPEN);
    editors_.Open()->Type("930105 1 2 1 1.25\n");
  }
  ~EditorChangedOnDisk() override {
    editors_.saveChangesAnswers = {FileEditorView::Answer::Discard};
    if (window_.Editor() != nullptr) window_.Editor()->CloseWindow();
  }
  // orvant-cli import-csv onto the file the editor holds.
  void ImportOntoIt() { ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' import-csv '" + csv_ + "' '" + path_ + "'"), 0); }

  test::TempDir dir_;
  test::ScopedCwd cwd_;
  const std::string path_ = dir_ / "M.DAT";
  const std::string csv_ = dir_ / "m.csv";
  RecordingPlatform platform_;
  ProgramState state_;
  TMainWindow window_;
  RecordingEditors editors_;
};

TEST_F(EditorChangedOnDisk, AnUnchangedFileIsSavedWithoutAQuestion) {
  editors_.Open()->Choose(CM_FILESAVE);
  EXPECT_TRUE(editors_.saveOverQuestions.empty());
  EXPECT_EQ(test::ReadFile(path_), "930104 1 2 1 1.5\r\n930105 1 2 1 1.25\r\n");
  // Its own save is no change of another program: the next save asks nothing either.
  editors_.Open()->Type("930106 1 2 1 1\n");
  editors_.Open()->Choose(CM_FILESAVE);
  EXPECT_TRUE(editors_.saveOverQuestions.empty());
}

TEST_F(EditorChangedOnDisk, NoKeepsTheImportAndYesSavesTheEditorsText) {
  ImportOntoIt();
  const std::string imported = test::ReadFile(path_);
  ASSERT_NE(imported.find("100601"), std::string::npos);
  editors_.saveOverAnswers = {false};
  editors_.Open()->Choose(CM_FILESAVE);
  EXPECT_EQ(editors_.saveOverQuestions, std::vector<std::string>{"M.DAT"});
  EXPECT_EQ(test::ReadFile(path_), imported);
  EXPECT_TRUE(editors_.Open()->modified);

  editors_.saveOverAnswers = {true};
  editors_.Open()->Choose(CM_FILESAVE);
  EXPECT_EQ(editors_.saveOverQuestions.size(), 2u);
  EXPECT_EQ(test::ReadFile(path_), "930104 1 2 1 1.5\r\n930105 1 2 1 1.25\r\n");
  EXPECT_FALSE(editors_.Open()->modified);
}

}  // namespace
