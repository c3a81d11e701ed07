/*
 * Runs the Select Markets command against a recording platform and checks what the dialog leaves
 * behind. A test writes files into a temporary data directory, queues a script that plays the
 * user, and issues the command; the script then works on the open dialog. Afterwards the test
 * reads the market list hanging from state_.Head, the enabled analysis items and the recorded
 * messages. The files must be there before the command, because the dialog's listing is taken from
 * the directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Paths.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/SelectMarketsDialog.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Control = SelectMarketsControl;

// Gives each test its own main window and an empty data directory, with helpers to fill the
// directory, run the dialog and read the resulting list.
class SelectMarketsTest : public test::ProgramTest {
 protected:
  SelectMarketsTest() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(base_.path()) {
    // The window has to be brought up before the messages are cleared, since its start-up produces
    // the one to be dropped. The data directory is set once start-up is over.
    Window();
    platform_.messages.clear();  // the missing paths file of start-up
    state_.paths.dataDir = data_.path();
  }

  void WriteFiles(std::initializer_list<const char*> names) {
    // One bar is enough for files that are only listed and selected, never loaded.
    for (const char* name : names) test::WriteFile(data_ / name, "930104 1 2 3 4\r\n");
  }
  // Runs Select Markets; `script` acts on the open dialog.
  void SelectMarkets(RecordingPlatform::Script script) {
    // The script is queued before the command, as the dialog is run during Command.
    platform_.ExpectDialog("DIA_3", std::move(script));
    Window().Command(CM_SELECTMARKETS);
    // Catches a dialog that never opened, whose script would otherwise skip its checks silently. A
    // failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(platform_.AllScriptsUsed());
  }
  // A script that adds `names` in this order and presses `button`.
  static RecordingPlatform::Script AddThenPress(std::vector<std::string> names, int button) {
    // Captures copies, because the script runs after this function has returned and its parameters
    // are gone.
    return [names, button](TDialog& dialog) {
      for (const std::string& name : names) {
        ASSERT_TRUE(dialog.UserSelectedText(Control::Available, name)) << name;
        dialog.UserClicked(Control::Add);
      }
      dialog.UserClicked(button);
    };
  }
  std::vector<std::string> MarketList() const {
    std::vector<std::string> names;
    for (const FileList* node = state_.Head; node != nullptr; node = node->next) names.push_back(node->FileName);
    return names;
  }

  // Members are built in this order, so base_ exists when cwd_ takes its path. On destruction cwd_
  // goes first, while both directory objects are still alive.
  test::TempDir base_;
  test::TempDir data_;
  test::ScopedCwd cwd_;
};

TEST_F(SelectMarketsTest, OffersTheVisibleOrdinaryFilesOfTheDataDirectorySortedWithoutRegardToCase) {
  WriteFiles({"silver.dat", "GOLD.DAT", "Corn.dat", ".hidden", "ZINC"});
  std::filesystem::create_directory(data_ / "SUBDIR");
  // A directory with a file's extension shows that the kind of entry decides, not its name; ZINC,
  // without an extension, is offered.
  std::filesystem::create_directory(data_ / "archive.dat");
  std::vector<std::string> offered;
  // Starts as the opposite of the expected value, so the check below passes only if the script has
  // set it.
  bool doneEnabled = true;
  SelectMarkets([&](TDialog& dialog) {
    offered = dialog.Item(Control::Available)->items;
    doneEnabled = dialog.Item(IDOK)->enabled;
    EXPECT_TRUE(dialog.Item(Control::Selected)->items.empty());
  });
  // Sorting by byte value would put ZINC before silver.dat, as capitals come before small letters.
  EXPECT_EQ(offered, (std::vector<std::string>{"Corn.dat", "GOLD.DAT", "silver.dat", "ZINC"}));
  EXPECT_FALSE(doneEnabled);
  // The listing makes the data directory current.
  EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(data_.path()).string());
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(SelectMarketsTest, DoneKeepsTheOrderOfAdditionAndStartsANewAnalysis) {
  // These files get 60 bars each instead of the single one of WriteFiles, because this test goes
  // on to preprocess them.
  for (const char* name : {"X.DAT", "Y.DAT", "Z.DAT"}) test::WriteFile(data_ / name, test::SyntheticMarket(60));
  Window().GetMenu()->EnableMenuItem(CM_BASICREPORT, MF_ENABLED);  // left from an earlier analysis
  std::vector<std::string> availableAfterAdding;
  SelectMarkets([&](TDialog& dialog) {
    // Z, X, Y is neither the sorted order nor its reverse, so a list in this order can only come
    // from the order of the clicks.
    for (const char* name : {"Z.DAT", "X.DAT", "Y.DAT"}) {
      dialog.UserSelectedText(Control::Available, name);
      dialog.UserClicked(Control::Add);
    }
    availableAfterAdding = dialog.Item(Control::Available)->items;
    EXPECT_EQ(dialog.Item(Control::Selected)->items, (std::vector<std::string>{"Z.DAT", "X.DAT", "Y.DAT"}));
    dialog.UserClicked(IDOK);
  });
  EXPECT_TRUE(availableAfterAdding.empty());
  EXPECT_EQ(MarketList(), (std::vector<std::string>{"Z.DAT", "X.DAT", "Y.DAT"}));
  // Preprocessing is the only item left enabled: Done also grays the report item that was enabled
  // above, since its analysis belonged to the old selection.
  EXPECT_EQ(EnabledAnalysisItems(), std::vector<int>{CM_PREPROCESSDATA});
  EXPECT_TRUE(platform_.messages.empty());

  // Preprocessing takes the markets in that order too.
  Window().Command(CM_PREPROCESSDATA);
  std::vector<std::string> analysed;
  for (const AnalData* record = state_.HeadFile; record != nullptr; record = record->next)
    analysed.push_back(record->name);
  EXPECT_EQ(analysed, (std::vector<std::string>{"Z", "X", "Y"}));
}

TEST_F(SelectMarketsTest, DoneWithOneFileMakesAOneNodeList) {
  WriteFiles({"GOLD.DAT", "SILVER.DAT"});
  SelectMarkets(AddThenPress({"SILVER.DAT"}, IDOK));
  EXPECT_EQ(MarketList(), std::vector<std::string>{"SILVER.DAT"});
  EXPECT_EQ(state_.Head->next, nullptr);
  EXPECT_EQ(EnabledAnalysisItems(), std::vector<int>{CM_PREPROCESSDATA});
}

TEST_F(SelectMarketsTest, CancelLeavesTheMarketListEmptyAndTheMenuAsItWas) {
  WriteFiles({"GOLD.DAT", "SILVER.DAT"});
  SelectMarkets(AddThenPress({"GOLD.DAT", "SILVER.DAT"}, IDOK));
  ASSERT_EQ(MarketList().size(), 2u);
  // The placeholder makes the later check for an empty list fail if the second script did not run.
  std::vector<std::string> listDuringSecondDialog{"not read"};
  SelectMarkets([&](TDialog& dialog) {
    listDuringSecondDialog = MarketList();  // opening discards the previous selection
    dialog.UserSelectedText(Control::Available, "GOLD.DAT");
    dialog.UserClicked(Control::Add);
    dialog.UserClicked(IDCANCEL);
  });
  EXPECT_TRUE(listDuringSecondDialog.empty());
  // Cancel does not bring back the first selection, which was discarded on opening.
  EXPECT_EQ(state_.Head, nullptr);
  // The item is still enabled from the first Done although the list is now empty, so the command
  // itself has to cope with having no markets.
  EXPECT_EQ(EnabledAnalysisItems(), std::vector<int>{CM_PREPROCESSDATA});
  Window().Command(CM_PREPROCESSDATA);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
}

TEST_F(SelectMarketsTest, ClosingTheDialogThroughItsSystemMenuCancels) {
  WriteFiles({"GOLD.DAT"});
  SelectMarkets([](TDialog& dialog) {
    dialog.UserSelectedText(Control::Available, "GOLD.DAT");
    dialog.UserClicked(Control::Add);
    dialog.UserClosed();
  });
  EXPECT_EQ(state_.Head, nullptr);
  // No Done came before in this test, so nothing was ever enabled.
  EXPECT_TRUE(EnabledAnalysisItems().empty());
}

// Adding takes a file out of the dialog's own list only; each opening lists the directory afresh.
TEST_F(SelectMarketsTest, AnAddedFileIsOfferedAgainWhenTheDialogIsReopened) {
  WriteFiles({"GOLD.DAT", "SILVER.DAT"});
  SelectMarkets(AddThenPress({"GOLD.DAT"}, IDOK));
  std::vector<std::string> offered;
  SelectMarkets([&](TDialog& dialog) { offered = dialog.Item(Control::Available)->items; });
  EXPECT_EQ(offered, (std::vector<std::string>{"GOLD.DAT", "SILVER.DAT"}));
}

TEST_F(SelectMarketsTest, AddActsOnlyOnAClickWithAFileSelected) {
  WriteFiles({"GOLD.DAT", "SILVER.DAT"});
  SelectMarkets([](TDialog& dialog) {
    dialog.UserClicked(Control::Add);  // nothing selected
    EXPECT_TRUE(dialog.Item(Control::Selected)->items.empty());
    EXPECT_FALSE(dialog.Item(IDOK)->enabled);
    dialog.UserClicked(IDOK);  // disabled: ignored
    EXPECT_FALSE(dialog.IsClosed());

    // With a file selected, the notification code alone can keep the next three messages from
    // acting.
    dialog.UserSelectedText(Control::Available, "GOLD.DAT");
    dialog.Dispatch(Control::Add, LBN_DBLCLK);  // not a click
    dialog.Dispatch(IDOK, LBN_DBLCLK);
    dialog.Dispatch(IDCANCEL, LBN_DBLCLK);
    EXPECT_TRUE(dialog.Item(Control::Selected)->items.empty());
    EXPECT_FALSE(dialog.IsClosed());

    dialog.UserClicked(Control::Add);
    EXPECT_EQ(dialog.Item(Control::Selected)->items, std::vector<std::string>{"GOLD.DAT"});
    EXPECT_EQ(dialog.Item(Control::Available)->items, std::vector<std::string>{"SILVER.DAT"});
    // -1 means no selection. Add does not move on to the next file, so a second click adds
    // nothing.
    EXPECT_EQ(dialog.Item(Control::Available)->selection, -1);
    EXPECT_TRUE(dialog.Item(IDOK)->enabled);
    dialog.UserClicked(Control::Add);  // the selection left with the file
    EXPECT_EQ(dialog.Item(Control::Selected)->items.size(), 1u);
    dialog.UserClicked(IDOK);
  });
  EXPECT_EQ(MarketList(), std::vector<std::string>{"GOLD.DAT"});
}

TEST_F(SelectMarketsTest, ADoubleClickOnAnAvailableFileAddsIt) {
  WriteFiles({"GOLD.DAT", "SILVER.DAT"});
  SelectMarkets([](TDialog& dialog) {
    dialog.UserSelectedText(Control::Available, "SILVER.DAT");
    // The same code that the buttons ignore above is sent here from the list itself, where it adds
    // the file as a click on Add would.
    dialog.Dispatch(Control::Available, LBN_DBLCLK);
    dialog.UserClicked(IDOK);
  });
  EXPECT_EQ(MarketList(), std::vector<std::string>{"SILVER.DAT"});
}

TEST_F(SelectMarketsTest, AMissingDataDirectoryListsNothingAndSaysNothing) {
  state_.paths.dataDir = data_ / "gone";
  bool emptyList = false;
  SelectMarkets([&](TDialog& dialog) {
    emptyList = dialog.Item(Control::Available)->items.empty();
    // Add with an empty list must do nothing, and no message may appear for it.
    dialog.UserClicked(Control::Add);
  });
  EXPECT_TRUE(emptyList);
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_EQ(state_.Head, nullptr);
}

TEST_F(SelectMarketsTest, DoneWithNothingAddedLeavesEveryAnalysisItemGrayed) {
  WriteFiles({"GOLD.DAT"});
  SelectMarkets([](TDialog& dialog) {
    // This goes round the disabled state of the button, so the handler must itself leave the list
    // null and enable nothing when no file was added.
    dialog.Ok();  // the disabled button's handler, called directly
  });
  EXPECT_EQ(state_.Head, nullptr);
  EXPECT_TRUE(EnabledAnalysisItems().empty());
}

}  // namespace
