/*
 * Checks the main window's start-up, its menu, and how the analysis commands become available as a
 * run goes from selection through pre-processing to correlation. Tests choose an item with
 * Command, which does nothing while the item is grayed, or call the handler directly to reach the
 * refusals behind the graying. Results are read from the recorded messages, the menu and the lists
 * in the program state. The first Window() call reads the paths file, so a test writes that file
 * before it and sets paths of its own after it. The last test needs no window and works on the
 * functions that free the lists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Paths.h"
#include "core/MainMenu.h"
#include "core/OrvantApp.h"
#include "core/TMainWindow.h"
#include "platform/Application.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

// A program run in a fresh base directory with the recording platform; the window reads the
// paths file there.
class MainWindowTest : public test::ProgramTest {
 protected:
  MainWindowTest() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(base_.path()) {}

  // Stands in for the selection dialog: the list is filled first, then the window is told, since
  // it sets the menu states from the confirmed selection.
  void Select(const std::vector<std::string>& files) {
    SetMarketList(state_, files);
    Window().SelectionConfirmed();
  }
  void WriteMarket(const std::string& name, int lines) { test::WriteFile(data_ / name, test::SyntheticMarket(lines)); }
  void UseDataDirectory() {
    Window();  // start-up first: it reads the paths
    state_.paths.dataDir = data_.path();
  }

  test::TempDir base_;
  test::TempDir data_;
  // Declared after base_, from which it is built.
  test::ScopedCwd cwd_;
};

TEST_F(MainWindowTest, StartsWithTheAnalysisItemsGrayedAndTellsOfAMissingPathsFile) {
  Window();
  // The loop relies on the ids from CM_ABOUT to CM_SELECTMARKETS being consecutive; an id put
  // between them is checked too.
  for (int id = CM_ABOUT; id <= CM_SELECTMARKETS; ++id) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(EnabledAnalysisItems().empty());
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, "Could not find ORVANTX.PTH");
  EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  EXPECT_EQ(platform_.messages[0].owner, nullptr);
  EXPECT_EQ(state_.Base_Path, std::filesystem::canonical(base_.path()).string());
}

TEST_F(MainWindowTest, ReadsThePathsFileOfTheStartUpDirectory) {
  test::WriteFile(base_ / "ORVNT15.PTH", "/d\r\n/o\r\n/n\r\n");
  Window();
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_EQ(state_.paths.dataDir, "/d");
  EXPECT_EQ(state_.paths.outputDir, "/o");
  EXPECT_EQ(state_.paths.netsDir, "/n");
}

TEST_F(MainWindowTest, StartUpWithoutTheCustomControlsShowsTheSystemErrorOnceAndRunsOn) {
  platform_.customControlsLoad = false;
  // With a paths file present there is no message about a missing one, so the single message
  // expected below is the one about the controls.
  test::WriteFile(base_ / "ORVNT15.PTH", "/d\r\n/o\r\n/n\r\n");
  EXPECT_EQ(WinMain(state_, platform_), 0);
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, "Unable to load Borland Controls");
  EXPECT_EQ(platform_.messages[0].caption, "System Error");
  EXPECT_EQ(platform_.messages[0].form, MessageForm::SystemError);
  EXPECT_EQ(state_.paths.dataDir, "/d");  // the main window was created all the same
}

TEST_F(MainWindowTest, TheMenuHasTheItemsOfTheTableInOrder) {
  const MenuTemplate& menu = ORVANT2Menu();
  EXPECT_EQ(menu.name, "ORVANT2");
  ASSERT_EQ(menu.popups.size(), 6u);
  EXPECT_EQ(menu.popups[0].text, "&System");
  EXPECT_EQ(menu.popups[1].text, "&Data");
  EXPECT_EQ(menu.popups[2].text, "&Analysis");
  EXPECT_EQ(menu.popups[3].text, "&Reports");
  EXPECT_EQ(menu.popups[4].text, "&View");
  EXPECT_EQ(menu.popups[5].text, "&Help");
  const auto& system = menu.popups[0].popup;
  // The separator counts as an item: it stands at index 4, so Change Current Directory is at index
  // 5 of 6.
  ASSERT_EQ(system.size(), 6u);
  EXPECT_EQ(system[2].text, "Paths");
  ASSERT_EQ(system[2].popup.size(), 3u);
  EXPECT_EQ(system[2].popup[2].id, CM_NEURALNETS);
  EXPECT_EQ(system[2].popup[2].text, "Neural Nets...");
  EXPECT_TRUE(system[4].separator);
  EXPECT_EQ(system[5].text, "Change Current Directory...");
}

TEST_F(MainWindowTest, RefusedAnalysisCommandsShowTheirMessagesAndChangeNothing) {
  Window();
  platform_.messages.clear();
  // Called directly, because both items are grayed at this point and Command would not reach the
  // handlers.
  Window().PREPROCESSDATA();
  Window().CORRELATE();
  EXPECT_EQ(platform_.MessageTexts(),
            (std::vector<std::string>{"No markets selected.", "You must pre-process first."}));
  for (const RecordedMessage& message : platform_.messages) EXPECT_EQ(message.form, MessageForm::Refusal);
  // The refusals come before any waiting is shown.
  EXPECT_EQ(platform_.waitShown, 0);
  EXPECT_TRUE(EnabledAnalysisItems().empty());

  // One analysis record: Correlate refuses for want of a second market.
  AnalData* record = state_.NewAnalRecord();
  // A hand-made record takes the place of a pre-processing run over one market. Correlate looks at
  // the analysis list, so this gets past the "pre-process first" refusal and reaches the next one.
  record->name = "GOLD";
  state_.HeadFile = record;
  platform_.messages.clear();
  Window().CORRELATE();
  EXPECT_EQ(platform_.MessageTexts(), (std::vector<std::string>{"You must select more than one market."}));
  EXPECT_EQ(state_.HeadLine, nullptr);
}

TEST_F(MainWindowTest, AnEmptyConfirmedSelectionLeavesEveryAnalysisItemGrayed) {
  Select({});
  EXPECT_TRUE(EnabledAnalysisItems().empty());
  // A grayed command cannot be chosen.
  platform_.messages.clear();
  Window().Command(CM_PREPROCESSDATA);
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(MainWindowTest, MenuStatesFollowTheAnalysisSteps) {
  // 80 lines are enough: pre-processing needs at least 48.
  WriteMarket("GOLD.DAT", 80);
  WriteMarket("SILVER.DAT", 80);
  UseDataDirectory();
  Select({"GOLD.DAT", "SILVER.DAT"});
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_PREPROCESSDATA}));

  platform_.messages.clear();
  Window().Command(CM_PREPROCESSDATA);
  EXPECT_EQ(platform_.MessageTexts(), (std::vector<std::string>{"Pre-processing complete."}));
  EXPECT_EQ(platform_.messages.back().caption, "Information");
  EXPECT_EQ(platform_.messages.back().form, MessageForm::Information);
  // Correlate is enabled because two markets came through; with one it stays grayed, as the end of
  // this test shows.
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_CORRELATE, CM_RUNNEURALNETS, CM_GRAPHS}));
  EXPECT_EQ(platform_.waitShown, 1);
  // Back at zero, so the wait that was shown has also been ended.
  EXPECT_EQ(platform_.waitDepth, 0);

  platform_.messages.clear();
  Window().Command(CM_CORRELATE);
  EXPECT_EQ(platform_.MessageTexts(), (std::vector<std::string>{"Correlation complete."}));
  // Correlate grays itself once it has run, and its result becomes available in its place.
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_RUNNEURALNETS, CM_CORRELATION, CM_GRAPHS}));

  // A second correlation frees the first run's list and leaves the analysis list alone.
  AnalData* analysis = state_.HeadFile;
  // Called directly, since the item is grayed after the first run.
  Window().CORRELATE();
  EXPECT_EQ(state_.HeadFile, analysis);
  ASSERT_NE(state_.HeadLine, nullptr);
  // Two markets make one pair, so the list holds a single record. A second one would be left over
  // from the first run.
  EXPECT_EQ(state_.HeadLine->next, nullptr);

  Select({"GOLD.DAT"});
  // A new selection sets the menu back to the first step, although the results of the earlier run
  // are still there to be freed by the next one.
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_PREPROCESSDATA}));
  Window().Command(CM_PREPROCESSDATA);
  // One market: Correlate stays grayed; the new run freed the correlation list.
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_RUNNEURALNETS, CM_GRAPHS}));
  EXPECT_EQ(state_.HeadLine, nullptr);
  ASSERT_NE(state_.HeadFile, nullptr);
  EXPECT_EQ(state_.HeadFile->next, nullptr);
}

TEST_F(MainWindowTest, APreprocessingRunThatDropsEveryMarketLeavesCorrelateGrayed) {
  // 10 lines are below the minimum of 48, so this market is dropped, as is the one whose file does
  // not exist. The run still reports that it is complete.
  WriteMarket("SHORT.DAT", 10);
  UseDataDirectory();
  Select({"SHORT.DAT", "MISSING.DAT"});
  platform_.messages.clear();
  Window().Command(CM_PREPROCESSDATA);
  EXPECT_EQ(
      platform_.MessageTexts(),
      (std::vector<std::string>{"Insufficient data in file. SHORT.DAT has 10 lines; PreProcess Data needs at least 48",
                                "File name not found.", "Pre-processing complete."}));
  EXPECT_EQ(state_.Head, nullptr);
  EXPECT_EQ(state_.HeadFile, nullptr);
  EXPECT_FALSE(Enabled(CM_CORRELATE));
  platform_.messages.clear();
  // The neural nets item is enabled even with an empty analysis list, so the handler itself has to
  // refuse.
  Window().Command(CM_RUNNEURALNETS);
  EXPECT_EQ(platform_.MessageTexts(), (std::vector<std::string>{"You must pre-process first."}));
  EXPECT_EQ(state_.NetMarker, 1);  // a refused run still sets it
  EXPECT_TRUE(Enabled(CM_RUNNEURALNETS));
}

TEST_F(MainWindowTest, SavePathsWritesIntoTheBaseDirectoryWhereverTheCurrentDirectoryIs) {
  Window();
  state_.paths = PathsData{"/my data", "/out", "/nets"};
  // Moves away from the base directory, so a save relative to the current directory would put the
  // file in data_ and fail the check below.
  EnterDirectory(data_.path());
  platform_.messages.clear();
  Window().SAVEPATHS();
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_EQ(test::ReadFile(base_ / "ORVNT15.PTH"), "/my data\r\n/out\r\n/nets\r\n");
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
}

TEST_F(MainWindowTest, AFailedSavePathsNamesTheFileAndKeepsWhatWasThere) {
  Window();
  std::filesystem::create_directory(base_ / "ORVNT15.PTH");  // cannot be replaced by a file
  // The file inside keeps the directory from being empty, so it cannot simply be removed to make
  // room, and it shows afterwards that nothing was lost.
  test::WriteFile(base_ / "ORVNT15.PTH/keep", "x");
  platform_.messages.clear();
  Window().SAVEPATHS();
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_NE(platform_.messages[0].text.find("ORVNT15.PTH"), std::string::npos);
  EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  EXPECT_EQ(test::ReadFile(base_ / "ORVNT15.PTH/keep"), "x");
}

TEST_F(MainWindowTest, TheAboutBoxChangesNoState) {
  Window();
  const auto before = EnabledAnalysisItems();
  platform_.ExpectDialog("DIA_1", [](TDialog& dialog) { dialog.UserClosed(); });
  Window().Command(CM_ABOUT);
  EXPECT_EQ(platform_.dialogsRun, (std::vector<std::string>{"DIA_1"}));
  EXPECT_TRUE(platform_.unexpectedDialogs.empty());
  EXPECT_EQ(EnabledAnalysisItems(), before);
  EXPECT_EQ(state_.NetMarker, 0);
}

TEST(FreeLists, FreeTheAnalysisListAndTheCorrelationListWithItWhenThereIsOne) {
  ProgramState state;
  // The state owns the records it hands out. AnalNodes counts them, so a size of 0 shows that they
  // were released and not just unlinked.
  AnalData* only = state.NewAnalRecord();
  state.HeadFile = only;
  // Here there is no correlation list, so HeadLine is null when the analysis list is freed.
  FreeAnalysisList(state);
  EXPECT_EQ(state.HeadFile, nullptr);
  EXPECT_EQ(state.AnalNodes.Size(), 0u);

  AnalData* first = state.NewAnalRecord();
  first->next = state.NewAnalRecord();
  state.HeadFile = first;
  CorelData* pair = state.NewCorelRecord();
  pair->member1 = "A";
  state.HeadLine = pair;
  // Freeing the analysis list takes the correlation list with it, so no pairs outlast the analysis
  // they came from.
  FreeAnalysisList(state);
  EXPECT_EQ(state.HeadFile, nullptr);
  EXPECT_EQ(state.HeadLine, nullptr);
  EXPECT_EQ(state.CorelNodes.Size(), 0u);

  state.HeadLine = state.NewCorelRecord();
  FreeCorrelationList(state);
  EXPECT_EQ(state.HeadLine, nullptr);
}

}  // namespace
