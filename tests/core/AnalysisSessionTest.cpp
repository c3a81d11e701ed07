// The analysis session's steps and facts, and the one menu table derived from them, without Qt.
#include <gtest/gtest.h>

#include <set>

#include "core/AnalysisSession.h"
#include "core/MainMenu.h"
#include "core/MenuEnabling.h"
#include "core/StatusFields.h"
#include "platform/Menu.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Every command id of the main menu, in the order of its items.
void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids) {
  for (const MenuItem& item : items) {
    if (item.id != 0) ids.push_back(item.id);
    CollectIds(item.popup, ids);
  }
}

std::vector<int> MenuIds() {
  std::vector<int> ids;
  CollectIds(ORVANT2Menu().popups, ids);
  return ids;
}

// The commands whose enabling follows the road; every other command is always enabled.
const std::set<int> kRoadCommands = {CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS, CM_BASICREPORT,
                                     CM_CORRELATION,    CM_GRAPHS,    CM_OVERVIEW};

// A base directory with a data, an output and a nets directory, and a session over a fresh state
// whose paths name them.
class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : cwd_(base_.path()) {
    for (const char* dir : {"data", "out", "nets"}) std::filesystem::create_directory(base_ / dir);
    state_.Base_Path = test::Cwd();
    state_.paths = PathsData{base_ / "data", base_ / "out", base_ / "nets"};
  }

  void WriteMarket(const std::string& file, int lines, int seed = 1) {
    test::WriteFile(base_ / "data/" + file, test::SyntheticMarket(lines, 930101, 100.0 + seed, seed));
  }
  void WriteNetwork(const std::string& name) {
    test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
  }

  // The road commands that the table enables in the session, and a check that every other
  // command of the menu (and the workspace's Analyze) is enabled.
  std::set<int> EnabledRoadCommands() const {
    std::set<int> enabled;
    std::vector<int> ids = MenuIds();
    ids.push_back(CM_ANALYZE);
    for (int id : ids) {
      if (kRoadCommands.count(id) != 0) {
        if (CommandEnabled(session_, id)) enabled.insert(id);
      } else {
        EXPECT_TRUE(CommandEnabled(session_, id)) << "command " << id << " is always enabled";
      }
    }
    return enabled;
  }

  test::TempDir base_;
  test::ScopedCwd cwd_;
  ProgramState state_;
  AnalysisSession session_{state_};
};

TEST(MenuTable, HasOneRuleForEveryCommandOfTheMenuAndForAnalyze) {
  std::vector<int> expected = MenuIds();
  expected.push_back(CM_ANALYZE);
  std::multiset<int> ruled;
  for (const MenuEnablingRule& rule : MenuEnablingTable()) ruled.insert(rule.id);
  for (int id : expected) EXPECT_EQ(ruled.count(id), 1u) << "command " << id;
  EXPECT_EQ(ruled.size(), expected.size());
  ProgramState state;
  EXPECT_FALSE(CommandEnabled(AnalysisSession(state), 999));
}

TEST(MenuTable, TheNewCommandsSitWhereTheMenuPutsThem) {
  const MenuTemplate& menu = ORVANT2Menu();
  ASSERT_EQ(menu.popups.size(), 6u);
  const auto& data = menu.popups[1].popup;
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[2].id, CM_IMPORTCSV);
  EXPECT_EQ(data[3].id, CM_UPDATEMARKETS);
  EXPECT_EQ(data[3].text, "Update Markets...");
  EXPECT_EQ(menu.popups[3].popup.back().id, CM_CHART);
  EXPECT_EQ(menu.popups[3].popup.back().text, "Chart...");
  EXPECT_EQ(menu.popups[4].text, "&View");
  ASSERT_EQ(menu.popups[4].popup.size(), 2u);
  EXPECT_EQ(menu.popups[4].popup[0].text, "Classic Window");
  EXPECT_EQ(menu.popups[4].popup[1].id, CM_RESETLAYOUT);
  EXPECT_EQ(menu.popups[5].text, "&Help");
  ASSERT_EQ(menu.popups[5].popup.size(), 1u);
  EXPECT_EQ(menu.popups[5].popup[0].id, CM_USERGUIDE);
  EXPECT_EQ(menu.popups[5].popup[0].shortcut, "F1");
  EXPECT_EQ(menu.popups[0].popup[0].id, CM_ABOUT);
  EXPECT_EQ(menu.popups[0].popup[0].shortcut, "");  // F1 belongs to the User Guide
}

// The table over the road, step by step, with the facts each step records.
TEST_F(SessionTest, TheTableFollowsTheRoadStepByStep) {
  WriteMarket("GOLD.DAT", 80, 1);
  WriteMarket("SILVER.DAT", 80, 2);
  WriteNetwork("GOLD");
  WriteNetwork("SILVER");
  EXPECT_EQ(EnabledRoadCommands(), std::set<int>{});

  session_.Select({"GOLD.DAT", "SILVER.DAT"});
  EXPECT_EQ(session_.Facts(), (SessionFacts{true, false, false, false}));
  EXPECT_EQ(EnabledRoadCommands(), std::set<int>{CM_PREPROCESSDATA});

  StepOutcome outcome = session_.Preprocess();
  EXPECT_TRUE(outcome.problems.empty());
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"Pre-processing complete."});
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_CORRELATE, CM_RUNNEURALNETS, CM_GRAPHS, CM_OVERVIEW}));

  outcome = session_.RunNets();
  EXPECT_TRUE(outcome.problems.empty());
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"Neural Nets Finished."});
  EXPECT_EQ(session_.Facts(), (SessionFacts{true, true, false, true}));
  // Correlate after the nets: the facts are independent.
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_CORRELATE, CM_BASICREPORT, CM_GRAPHS, CM_OVERVIEW}));

  outcome = session_.Correlate();
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"Correlation complete."});
  EXPECT_EQ(session_.Facts(), (SessionFacts{true, true, true, true}));
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_BASICREPORT, CM_CORRELATION, CM_GRAPHS, CM_OVERVIEW}));
  EXPECT_EQ(StatusFields(session_, 2027)[3], "Step: nets run");

  // A new selection starts the road again.
  session_.Select({"GOLD.DAT"});
  EXPECT_EQ(session_.Facts(), (SessionFacts{true, false, false, false}));
  EXPECT_EQ(EnabledRoadCommands(), std::set<int>{CM_PREPROCESSDATA});
  EXPECT_EQ(StatusFields(session_, 2027)[3], "Step: selected");
  session_.Preprocess();
  // One market loaded: nothing to correlate.
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_RUNNEURALNETS, CM_GRAPHS, CM_OVERVIEW}));
  EXPECT_EQ(StatusFields(session_, 2027)[3], "Step: preprocessed");
}

TEST_F(SessionTest, WhileAWorkerRunsTheRoadItsCommandsWaitAndTheReportsStay) {
  WriteMarket("GOLD.DAT", 80, 1);
  WriteMarket("SILVER.DAT", 80, 2);
  session_.Select({"GOLD.DAT", "SILVER.DAT"});
  session_.Preprocess();
  const SessionFacts facts = session_.Facts();
  session_.SetRoadBusy(true);
  for (const int id : {CM_SELECTMARKETS, CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS, CM_ANALYZE})
    EXPECT_FALSE(CommandEnabled(session_, id)) << id;
  for (const int id : {CM_GRAPHS, CM_OVERVIEW, CM_TRAINNETS, CM_IMPORTCSV})
    EXPECT_TRUE(CommandEnabled(session_, id)) << id;
  EXPECT_EQ(session_.Facts(), facts);
  session_.SetRoadBusy(false);
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_CORRELATE, CM_RUNNEURALNETS, CM_GRAPHS, CM_OVERVIEW}));
  EXPECT_TRUE(CommandEnabled(session_, CM_SELECTMARKETS));
}

TEST_F(SessionTest, CorrelationBeforeTheNetsEnablesTheCorrelationReportOnly) {
  WriteMarket("GOLD.DAT", 80, 1);
  WriteMarket("SILVER.DAT", 80, 2);
  session_.Select({"GOLD.DAT", "SILVER.DAT"});
  session_.Preprocess();
  session_.Correlate();
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_RUNNEURALNETS, CM_CORRELATION, CM_GRAPHS, CM_OVERVIEW}));
  EXPECT_EQ(StatusFields(session_, 2027)[3], "Step: correlated");
}

// Edge cases of the table: an empty selection, a run that stops, a load that drops everything,
// a refused step and a cancelled selection change nothing they should not.
TEST_F(SessionTest, StepsThatStopOrAreRefusedLeaveTheFactsAsTheyWere) {
  session_.Select({});
  EXPECT_EQ(session_.Facts(), SessionFacts{});
  EXPECT_EQ(EnabledRoadCommands(), std::set<int>{});
  StepOutcome outcome = session_.Preprocess();
  EXPECT_EQ(ProblemTexts(outcome.problems), std::vector<std::string>{"No markets selected."});
  EXPECT_TRUE(outcome.texts.empty());
  outcome = session_.Correlate();
  EXPECT_EQ(ProblemTexts(outcome.problems), std::vector<std::string>{"You must pre-process first."});
  EXPECT_EQ(session_.Facts(), SessionFacts{});

  // GOLD has no network file: the run stops there and may run again.
  WriteMarket("GOLD.DAT", 80, 1);
  session_.Select({"GOLD.DAT"});
  session_.Preprocess();
  outcome = session_.RunNets();
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_EQ(outcome.problems[0].kind, ProblemKind::NetFileUnreadable);
  EXPECT_TRUE(outcome.texts.empty());
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_RUNNEURALNETS, CM_GRAPHS, CM_OVERVIEW}));
  outcome = session_.Correlate();
  EXPECT_EQ(ProblemTexts(outcome.problems), std::vector<std::string>{"You must select more than one market."});

  // Select Markets empties the market list as it opens; cancelled, it confirms nothing, and
  // PreProcess Data keeps the state the last confirmation gave it.
  session_.Select({"GOLD.DAT"});
  CleanUpMarketList(state_);
  EXPECT_EQ(EnabledRoadCommands(), std::set<int>{CM_PREPROCESSDATA});
  EXPECT_EQ(ProblemTexts(session_.Preprocess().problems), std::vector<std::string>{"No markets selected."});

  // Every market dropped: the road goes on to the nets, which refuse.
  WriteMarket("SHORT.DAT", 10);
  session_.Select({"SHORT.DAT", "MISSING.DAT"});
  outcome = session_.Preprocess();
  EXPECT_EQ(
      ProblemTexts(outcome.problems),
      (std::vector<std::string>{"Insufficient data in file. SHORT.DAT has 10 lines; PreProcess Data needs at least 48",
                                "File name not found."}));
  EXPECT_EQ(outcome.texts, std::vector<std::string>{"Pre-processing complete."});
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_RUNNEURALNETS, CM_GRAPHS, CM_OVERVIEW}));
  EXPECT_EQ(ProblemTexts(session_.RunNets().problems), std::vector<std::string>{"You must pre-process first."});
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_RUNNEURALNETS, CM_GRAPHS, CM_OVERVIEW}));
}

TEST_F(SessionTest, ApplyingTheTableSetsTheMenuItemsAndLeavesTheRestAlone) {
  TMenu menu(ORVANT2Menu());
  std::vector<std::pair<int, bool>> changes;
  menu.SetObserver([&](int id, bool enabled) { changes.emplace_back(id, enabled); });
  ApplyMenuEnabling(session_, menu);
  EXPECT_TRUE(changes.empty());  // the template's states are those of a fresh session
  WriteMarket("GOLD.DAT", 80);
  session_.Select({"GOLD.DAT"});
  ApplyMenuEnabling(session_, menu);
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{CM_PREPROCESSDATA, true}}));
  for (int id : MenuIds()) EXPECT_EQ(menu.IsEnabled(id), CommandEnabled(session_, id)) << id;
}

TEST_F(SessionTest, TheWaitCursorShowsOnlyWhileAStepWorks) {
  RecordingPlatform platform;
  AnalysisSession shown(state_, &platform);
  shown.Preprocess();  // refused: no wait
  EXPECT_EQ(platform.waitShown, 0);
  WriteMarket("GOLD.DAT", 80);
  shown.Select({"GOLD.DAT"});
  shown.Preprocess();
  EXPECT_EQ(platform.waitShown, 1);
  EXPECT_EQ(platform.waitDepth, 0);
  EXPECT_TRUE(platform.messages.empty());  // a step shows nothing itself
}

// A worker's session over its own state hands its lists and facts to the window's session.
TEST_F(SessionTest, TakeOverMovesTheListsAndFactsOfAFinishedSession) {
  WriteMarket("GOLD.DAT", 80, 1);
  WriteMarket("SILVER.DAT", 80, 2);
  session_.Select({"GOLD.DAT"});  // what the window had: replaced
  session_.Preprocess();
  state_.AnalysisOutOfDate = true;  // an update changed GOLD.DAT since

  ProgramState workerState;
  workerState.Base_Path = state_.Base_Path;
  workerState.paths = state_.paths;
  AnalysisSession worker(workerState);
  worker.Select({"GOLD.DAT", "SILVER.DAT"});
  worker.Preprocess();
  worker.Correlate();
  const AnalData* loaded = workerState.HeadFile;
  const CorelData* pair = workerState.HeadLine;
  const float close = loaded->Market_Info[kMatrixRows - 1][col::close];

  session_.TakeOver(worker);
  EXPECT_EQ(session_.Facts(), (SessionFacts{true, true, true, false}));
  EXPECT_EQ(worker.Facts(), SessionFacts{});
  EXPECT_EQ(state_.HeadFile, loaded);
  EXPECT_EQ(state_.HeadLine, pair);
  ASSERT_NE(state_.Head, nullptr);
  EXPECT_EQ(state_.Head->next->FileName, "SILVER.DAT");
  EXPECT_EQ(state_.HeadFile->Market_Info[kMatrixRows - 1][col::close], close);
  EXPECT_EQ(state_.AnalNodes.Size(), 2u);
  EXPECT_EQ(workerState.HeadFile, nullptr);
  EXPECT_EQ(workerState.Head, nullptr);
  EXPECT_EQ(workerState.AnalNodes.Size(), 0u);
  EXPECT_FALSE(state_.AnalysisOutOfDate);
  EXPECT_EQ(EnabledRoadCommands(), (std::set<int>{CM_RUNNEURALNETS, CM_CORRELATION, CM_GRAPHS, CM_OVERVIEW}));
}

}  // namespace
