#include <gtest/gtest.h>

#include "reports/GraphMarketPickerDialog.h"
#include "reports/GraphSeriesDialog.h"
#include "tests/reports/GraphFixture.h"

namespace {

class GraphSelectionTest : public graphs_test::GraphFixture {
 protected:
  GraphSelectionTest() {
    AddMarket("GOLD.DAT");
    AddMarket("SILVER.DAT");
    AddRecord("GOLD", 40);
    AddRecord("SILVER", 40);
  }
  // Runs the picker with `script`, then the dialogs it opens with the scripts of `Then`.
  void RunPicker(RecordingPlatform::Script script) {
    platform_.ExpectDialog("DIA_8", std::move(script));
    for (auto& [dialog, nested] : then_) platform_.ExpectDialog(dialog, std::move(nested));
    then_.clear();
    GraphMarketPickerDialog dialog(&owner_, "DIA_8");
    result_ = platform_.ExecDialog(dialog);
  }
  static void Choose(TDialog& d, const char* file) {
    ASSERT_TRUE(d.UserSelectedText(112, file));
    d.UserClicked(110);
  }
  void Then(std::string dialog, RecordingPlatform::Script script) {
    then_.emplace_back(std::move(dialog), std::move(script));
  }

  std::vector<std::pair<std::string, RecordingPlatform::Script>> then_;
  int result_ = 0;
};

TEST_F(GraphSelectionTest, TheRoadFromSelectToTheGraphCarriesTheNameAndTheTickedSeries) {
  std::string graphsName;
  Then("DIA_2", [&graphsName](TDialog& g) {
    graphsName = g.Item(117)->text;
    g.UserClicked(104);  // PDI
    g.UserClicked(106);  // ADX
    g.UserClicked(107);  // K, ticked and unticked
    g.UserClicked(107);
    g.Dispatch(108, 3);  // not a click: ignored
    g.UserClicked(103);
    EXPECT_TRUE(g.Item(104)->checked);
    EXPECT_FALSE(g.Item(107)->checked);
    g.UserClicked(IDOK);
  });
  Then("DIA_16", {});
  RunPicker([](TDialog& d) {
    EXPECT_EQ(d.Item(112)->items, (std::vector<std::string>{"GOLD.DAT", "SILVER.DAT"}));
    EXPECT_FALSE(d.Item(111)->enabled);
    Choose(d, "SILVER.DAT");
    EXPECT_EQ(d.Item(114)->text, "SILVER.DAT");
    EXPECT_TRUE(d.Item(111)->enabled);
    d.UserClicked(111);
    // "Exit" of GRAPHS: the first state again, the list refilled.
    EXPECT_EQ(d.Item(114)->text, "");
    EXPECT_FALSE(d.Item(111)->enabled);
    EXPECT_EQ(d.Item(112)->items.size(), 2u);
    EXPECT_EQ(d.Item(112)->selection, -1);
    EXPECT_EQ(d.State().MarketName, "SILVER");  // untouched by the refill
  });
  EXPECT_EQ(graphsName, "SILVER.DAT");
  EXPECT_EQ(platform_.dialogsRun, (std::vector<std::string>{"DIA_8", "DIA_2", "DIA_16"}));
  const unsigned expected[11] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(state_.checkBoxData)));
  // The graph drew SILVER with the two series, and cut the name at its point.
  const SurfaceRecord* graph = surfaces_.Last(100);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->TextsOf("PDI").size(), 28u);
  EXPECT_EQ(graph->TextsOf("ADX").size(), 28u);
  EXPECT_TRUE(graph->TextsOf("K").empty());
  EXPECT_EQ(state_.CurrFile, state_.HeadFile->next);
  EXPECT_EQ(state_.MarketName, "      ");  // the picker closed as with Cancel
  EXPECT_EQ(result_, IDCANCEL);
}

TEST_F(GraphSelectionTest, GraphsOpensWithEveryBoxAndFlagClearWhateverWasTickedBefore) {
  for (unsigned& flag : state_.checkBoxData) flag = 1;
  Then("DIA_2", [](TDialog& g) {
    g.UserClicked(110);
    g.UserClosed();  // not "Exit": the market stays chosen
  });
  Then("DIA_2", [](TDialog& g) {
    for (int id = 104; id <= 114; ++id) EXPECT_FALSE(g.Item(id)->checked) << id;
    for (unsigned flag : g.State().checkBoxData) EXPECT_EQ(flag, 0u);
  });
  RunPicker([](TDialog& d) {
    Choose(d, "GOLD.DAT");
    d.UserClicked(111);
    EXPECT_EQ(d.Item(114)->text, "GOLD.DAT");
    EXPECT_TRUE(d.Item(111)->enabled);
    EXPECT_EQ(d.State().checkBoxData[6], 1u);
    d.UserClicked(111);
  });
  EXPECT_TRUE(platform_.AllScriptsUsed());
}

TEST_F(GraphSelectionTest, CancelBlanksTheChosenNameKeepingItsLength) {
  state_.MarketName = "OLD.DAT";
  RunPicker([](TDialog& d) {
    EXPECT_EQ(d.State().MarketName, "       ");  // blanked when the dialog was made
    Choose(d, "GOLD.DAT");
    d.Dispatch(IDCANCEL, 3);  // not a click: ignored
    EXPECT_FALSE(d.IsClosed());
    d.UserClicked(IDCANCEL);
  });
  EXPECT_EQ(state_.MarketName, "        ");
  EXPECT_EQ(result_, IDCANCEL);
}

TEST_F(GraphSelectionTest, SelectWithoutAnEntryOrAClickIsIgnored) {
  RunPicker([](TDialog& d) {
    d.UserClicked(110);
    d.UserSelectedText(112, "GOLD.DAT");
    d.Dispatch(110, 3);
    EXPECT_EQ(d.Item(114)->text, "");
    EXPECT_FALSE(d.Item(111)->enabled);
  });
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(GraphSelectionTest, AnEmptyMarketListIsToldAtOpeningAndAtTheRefill) {
  Then("DIA_2", [](TDialog& g) { g.UserClicked(IDOK); });
  RunPicker([this](TDialog& d) {
    EXPECT_EQ(platform_.MessageTexts().size(), 0u);
    Choose(d, "GOLD.DAT");
    state_.Head = nullptr;  // the list changed under the open dialog
    d.UserClicked(111);
    EXPECT_TRUE(d.Item(112)->items.empty());
    EXPECT_FALSE(d.Item(111)->enabled);
  });
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
  RunPicker({});
  EXPECT_EQ(platform_.MessageTexts().size(), 2u);
}

TEST_F(GraphSelectionTest, ASecondViewShowsTheShortenedName) {
  std::vector<std::string> shown;
  Then("DIA_2", [](TDialog& g) {
    g.UserClicked(103);
    g.UserClicked(103);
  });
  Then("DIA_16", [&shown](TDialog& graph) { shown.push_back(graph.Item(101)->text); });
  Then("DIA_16", [&shown](TDialog& graph) { shown.push_back(graph.Item(101)->text); });
  RunPicker([](TDialog& d) {
    Choose(d, "GOLD.DAT");
    d.UserClicked(111);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"GOLD.DAT", "GOLD"}));
}

}  // namespace
