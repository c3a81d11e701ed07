/*
 * Drives the two directory pickers and the file listing against real temporary directories. The
 * fixture builds a small data tree and a paths file, then starts the window so that it reads them.
 * A picker test queues a script that plays the user, and sends the menu command that opens the
 * dialog. Checks inside the script see the controls change; checks after it see what the dialog
 * left in the program state and which directory is current.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Paths.h"
#include "core/BaseDirDialog.h"
#include "core/DataDirDialog.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "platform/DirList.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

// canonical() throws for a path that does not exist, so this only serves directories already
// created. It resolves links, so a temporary directory reached through one still compares equal to
// the resolved path.
std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

class DirPickerTest : public test::ProgramTest {
 protected:
  // The tree and the paths file must exist before the first Window() call, because the window
  // reads the paths file at start-up.
  DirPickerTest() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(base_.path()) {
    std::filesystem::create_directories(data_ / "gold/sub");
    std::filesystem::create_directories(data_ / "Silver");
    std::filesystem::create_directories(data_ / ".hidden");
    test::WriteFile(data_ / "a.dat", "");
    test::WriteFile(base_ / "ORVNT15.PTH", Canonical(data_.path()) + "\r\n/out\r\n/nets\r\n");
    Window();
  }

  // Runs the Data picker with `script`.
  void RunData(RecordingPlatform::Script script) {
    // The script is queued first because the dialog runs inside Command. The ASSERT leaves only
    // this helper; the calling test goes on after a failure.
    platform_.ExpectDialog("DIA_6", std::move(script));
    Window().Command(CM_DATA);
    ASSERT_TRUE(platform_.unexpectedDialogs.empty());
  }

  // The order matters: cwd_ is built from base_, and is destroyed before both directories.
  test::TempDir base_;
  test::TempDir data_;
  test::ScopedCwd cwd_;
};

TEST_F(DirPickerTest, ListsSubdirectoriesAndPlacesSortedWithoutHiddenEntriesOrFiles) {
  RunData([&](TDialog& dialog) {
    EXPECT_EQ(dialog.Item(DataDirControl::Current)->text, Canonical(data_.path()));
    // The order ignores case: by character code "Silver" would come before "gold". The parent
    // comes first and the places last.
    EXPECT_EQ(dialog.Item(DataDirControl::Directories)->items,
              (std::vector<std::string>{"[..]", "[gold]", "[Silver]", "[-/-]", "[-~-]"}));
  });
}

TEST_F(DirPickerTest, SelectGoesIntoASubdirectoryAndUpAgainAndUseTakesTheLabel) {
  RunData([&](TDialog& dialog) {
    ASSERT_TRUE(dialog.UserSelectedText(DataDirControl::Directories, "[gold]"));
    dialog.UserClicked(DataDirControl::Select);
    EXPECT_EQ(dialog.Item(DataDirControl::Current)->text, Canonical(data_ / "gold"));
    // Select writes to the program state at once, while the dialog is still open, which is why
    // Cancel has something to restore.
    EXPECT_EQ(state_.paths.dataDir, Canonical(data_ / "gold"));
    ASSERT_TRUE(dialog.UserSelectedText(DataDirControl::Directories, "[sub]"));
    dialog.UserClicked(DataDirControl::Select);
    ASSERT_TRUE(dialog.UserSelectedText(DataDirControl::Directories, "[..]"));
    dialog.UserClicked(DataDirControl::Select);
    EXPECT_EQ(dialog.Item(DataDirControl::Current)->text, Canonical(data_ / "gold"));
    // Use with an entry selected goes into it first.
    ASSERT_TRUE(dialog.UserSelectedText(DataDirControl::Directories, "[sub]"));
    dialog.UserClicked(IDOK);
  });
  // The dialog stood in gold with [sub] selected, so OK yields gold/sub.
  EXPECT_EQ(state_.paths.dataDir, Canonical(data_ / "gold/sub"));
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
}

TEST_F(DirPickerTest, CancelRestoresTheOpeningValueAndEntersTheBaseDirectory) {
  const std::string before = state_.paths.dataDir;
  RunData([&](TDialog& dialog) {
    ASSERT_TRUE(dialog.UserSelectedText(DataDirControl::Directories, "[gold]"));
    dialog.UserClicked(DataDirControl::Select);
    dialog.UserClicked(IDCANCEL);
  });
  EXPECT_EQ(state_.paths.dataDir, before);
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
  // Closing with the system menu is Cancel too.
  RunData([&](TDialog& dialog) {
    ASSERT_TRUE(dialog.UserSelectedText(DataDirControl::Directories, "[gold]"));
    dialog.UserClicked(DataDirControl::Select);
    dialog.UserClosed();
  });
  EXPECT_EQ(state_.paths.dataDir, before);
}

TEST_F(DirPickerTest, SelectWithNothingSelectedDoesNothingAndUseKeepsTheDirectory) {
  RunData([&](TDialog& dialog) {
    dialog.UserClicked(DataDirControl::Select);
    EXPECT_EQ(dialog.Item(DataDirControl::Current)->text, Canonical(data_.path()));
    dialog.UserClicked(IDOK);
  });
  EXPECT_EQ(state_.paths.dataDir, Canonical(data_.path()));
}

TEST_F(DirPickerTest, ATargetThatNamesNoDirectoryListsTheBaseDirectoryAndUseTakesIt) {
  // This directory was never created, so the picker falls back to the base directory.
  state_.paths.dataDir = data_ / "gone";
  RunData([&](TDialog& dialog) {
    EXPECT_EQ(dialog.Item(DataDirControl::Current)->text, state_.Base_Path);
    dialog.UserClicked(IDOK);
  });
  EXPECT_EQ(state_.paths.dataDir, state_.Base_Path);
}

TEST_F(DirPickerTest, ChangeCurrentDirectoryTakesTheBaseOnOkAndKeepsItOnCancel) {
  // A copy, because the second dialog changes Base_Path.
  const std::string base = state_.Base_Path;
  platform_.ExpectDialog("DIA_5", [&](TDialog& dialog) {
    ASSERT_TRUE(dialog.UserSelectedText(BaseDirControl::Directories, "[..]"));
    dialog.UserClicked(BaseDirControl::Select);
    dialog.UserClicked(IDCANCEL);
  });
  Window().Command(CM_CHANGECURRENTDIRECTORY);
  EXPECT_EQ(state_.Base_Path, base);

  platform_.ExpectDialog("DIA_5", [&](TDialog& dialog) {
    ASSERT_TRUE(dialog.UserSelectedText(BaseDirControl::Directories, "[..]"));
    // No Select click here: OK itself enters the selected "[..]", so the new base is the parent of
    // the old one.
    dialog.UserClicked(IDOK);
  });
  Window().Command(CM_CHANGECURRENTDIRECTORY);
  EXPECT_EQ(state_.Base_Path, std::filesystem::path(base).parent_path().string());
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
}

TEST(DirList, FileListingsHoldOrdinaryVisibleFilesSortedWithoutRegardToCase) {
  test::TempDir dir;
  // A.DAT and a.dat must be two files, so this needs a file system that tells case apart. Equal
  // but for case, they are listed with the capital first.
  for (const char* name : {"b.dat", "A.DAT", "a.dat", ".hidden", "C.txt"}) test::WriteFile(dir / name, "");
  std::filesystem::create_directory(dir / "Zdir");
  EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{"A.DAT", "a.dat", "b.dat", "C.txt"}));
  EXPECT_TRUE(ListFiles(dir / "missing").empty());
}

}  // namespace
