/*
 * Plays scripted user actions through the market picker, the series dialog it opens and the graph
 * opened from there, then compares controls, program state and recorded drawing with the expected
 * result. The dialogs hand the choice on through the shared state: MarketName holds the chosen
 * market and checkBoxData the ticked series. Nested dialogs run inside the notification that opens
 * them, so their scripts must be queued before the picker starts.
 */
#include <gtest/gtest.h>

#include "reports/GraphMarketPickerDialog.h"
#include "reports/GraphSeriesDialog.h"
#include "reports/MarketGraphDialog.h"
#include "tests/reports/GraphFixture.h"

namespace {

using Picker = GraphMarketPickerControl;
using Graphs = GraphSeriesControl;

class GraphSelectionTest : public graphs_test::GraphFixture {
 protected:
  // The market entries end in ".DAT" while the records have bare names; they match because the
  // graph cuts the chosen name at its point.
  GraphSelectionTest() {
    AddMarket("GOLD.DAT");
    AddMarket("SILVER.DAT");
    AddRecord("GOLD", 40);
    AddRecord("SILVER", 40);
  }
  // Runs the picker with `script`, then the dialogs it opens with the scripts of `Then`.
  void RunPicker(RecordingPlatform::Script script) {
    platform_.ExpectDialog("DIA_8", std::move(script));
    // Queued in the order of the Then calls, so two scripts for one dialog serve its first and
    // second opening in turn.
    for (auto& [dialog, nested] : then_) platform_.ExpectDialog(dialog, std::move(nested));
    // The scripts were moved out; without this a second RunPicker in the same test would queue the
    // emptied entries again.
    then_.clear();
    GraphMarketPickerDialog dialog(&owner_);
    result_ = platform_.ExecDialog(dialog);
  }
  static void Choose(TDialog& d, const char* file) {
    // A failed ASSERT_TRUE leaves only Choose: the Select click is skipped, but the calling script
    // runs on.
    ASSERT_TRUE(d.UserSelectedText(Picker::Markets, file));
    d.UserClicked(Picker::Select);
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
    graphsName = g.Item(Graphs::Market)->text;
    g.UserClicked(SeriesBox(Series::Pdi));
    g.UserClicked(SeriesBox(Series::Adx));
    g.UserClicked(SeriesBox(Series::K));  // ticked and unticked
    g.UserClicked(SeriesBox(Series::K));
    g.Dispatch(SeriesBox(Series::Momentum), 3);  // not a click: ignored
    g.UserClicked(Graphs::View);
    EXPECT_TRUE(g.Item(SeriesBox(Series::Pdi))->checked);
    EXPECT_FALSE(g.Item(SeriesBox(Series::K))->checked);
    g.UserClicked(IDOK);
  });
  Then("DIA_16", {});
  RunPicker([](TDialog& d) {
    EXPECT_EQ(d.Item(Picker::Markets)->items, (std::vector<std::string>{"GOLD.DAT", "SILVER.DAT"}));
    EXPECT_FALSE(d.Item(Picker::Attributes)->enabled);
    Choose(d, "SILVER.DAT");
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "SILVER.DAT");
    EXPECT_TRUE(d.Item(Picker::Attributes)->enabled);
    d.UserClicked(Picker::Attributes);
    // "Exit" of GRAPHS: the first state again, the list refilled.
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "");
    EXPECT_FALSE(d.Item(Picker::Attributes)->enabled);
    EXPECT_EQ(d.Item(Picker::Markets)->items.size(), 2u);
    EXPECT_EQ(d.Item(Picker::Markets)->selection, -1);
    EXPECT_EQ(d.State().MarketName, "SILVER");  // untouched by the refill
  });
  EXPECT_EQ(graphsName, "SILVER.DAT");
  EXPECT_EQ(platform_.dialogsRun, (std::vector<std::string>{"DIA_8", "DIA_2", "DIA_16"}));
  // Pdi is entry 0 and Adx entry 2; K is back at 0 after its two clicks.
  const unsigned expected[11] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(state_.checkBoxData)));
  // The graph drew SILVER with the two series, and cut the name at its point.
  const SurfaceRecord* graph = surfaces_.Last(MarketGraphControl::Plot);
  ASSERT_NE(graph, nullptr);
  // The graph shows the last 29 of the 40 rows, which makes 28 segments between neighbouring days,
  // with one label for each.
  EXPECT_EQ(graph->TextsOf("PDI").size(), 28u);
  EXPECT_EQ(graph->TextsOf("ADX").size(), 28u);
  EXPECT_TRUE(graph->TextsOf("K").empty());
  // Six blanks, one per letter of "SILVER", since the graph had already cut ".DAT" away.
  EXPECT_EQ(state_.MarketName, "      ");  // the picker closed as with Cancel
  EXPECT_EQ(result_, IDCANCEL);
}

TEST_F(GraphSelectionTest, GraphsOpensWithEveryBoxAndFlagClearWhateverWasTickedBefore) {
  for (unsigned& flag : state_.checkBoxData) flag = 1;
  Then("DIA_2", [](TDialog& g) {
    g.UserClicked(SeriesBox(Series::PercentR));
    g.UserClosed();  // not "Exit": the market stays chosen
  });
  Then("DIA_2", [](TDialog& g) {
    for (std::size_t i = 0; i < kSeriesCount; ++i) EXPECT_FALSE(g.Item(SeriesBox(i))->checked) << i;
    for (unsigned flag : g.State().checkBoxData) EXPECT_EQ(flag, 0u);
  });
  RunPicker([](TDialog& d) {
    Choose(d, "GOLD.DAT");
    d.UserClicked(Picker::Attributes);
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "GOLD.DAT");
    EXPECT_TRUE(d.Item(Picker::Attributes)->enabled);
    // The flag outlives the closed dialog, so the next opening has to clear it itself.
    EXPECT_EQ(d.State().checkBoxData[IndexOf(Series::PercentR)], 1u);
    // Attributes... acts on any notification.
    d.Dispatch(Picker::Attributes, LBN_DBLCLK);
  });
  // The checks for clear boxes sit inside the second DIA_2 script; had that dialog not opened,
  // they would be skipped unnoticed but for this line.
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
  // Eight blanks for "GOLD.DAT", against seven for "OLD.DAT" above; no graph ran, so the name was
  // still whole.
  EXPECT_EQ(state_.MarketName, "        ");
  EXPECT_EQ(result_, IDCANCEL);
}

TEST_F(GraphSelectionTest, SelectWithoutAnEntryOrAClickIsIgnored) {
  RunPicker([](TDialog& d) {
    d.UserClicked(Picker::Select);
    d.UserSelectedText(Picker::Markets, "GOLD.DAT");
    d.Dispatch(Picker::Select, 3);
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "");
    EXPECT_FALSE(d.Item(Picker::Attributes)->enabled);
  });
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(GraphSelectionTest, AnEmptyMarketListIsToldAtOpeningAndAtTheRefill) {
  Then("DIA_2", [](TDialog& g) { g.UserClicked(IDOK); });
  RunPicker([this](TDialog& d) {
    EXPECT_EQ(platform_.MessageTexts().size(), 0u);
    Choose(d, "GOLD.DAT");
    // Exit in the series dialog makes the picker refill its list, and that refill now finds no
    // markets.
    state_.Head = nullptr;  // the list changed under the open dialog
    d.UserClicked(Picker::Attributes);
    EXPECT_TRUE(d.Item(Picker::Markets)->items.empty());
    EXPECT_FALSE(d.Item(Picker::Attributes)->enabled);
  });
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
  // The list is still empty, so this opening adds the second message.
  RunPicker({});
  EXPECT_EQ(platform_.MessageTexts().size(), 2u);
}

TEST_F(GraphSelectionTest, ASecondViewShowsTheShortenedName) {
  std::vector<std::string> shown;
  Then("DIA_2", [](TDialog& g) {
    // The first graph shows the whole name, then cuts it in the shared state, so the second one
    // reads "GOLD".
    g.UserClicked(Graphs::View);
    g.Dispatch(Graphs::View, LBN_DBLCLK);  // View acts on any notification
  });
  Then("DIA_16", [&shown](TDialog& graph) { shown.push_back(graph.Item(MarketGraphControl::Market)->text); });
  Then("DIA_16", [&shown](TDialog& graph) { shown.push_back(graph.Item(MarketGraphControl::Market)->text); });
  RunPicker([](TDialog& d) {
    Choose(d, "GOLD.DAT");
    d.UserClicked(Picker::Attributes);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"GOLD.DAT", "GOLD"}));
}

}  // namespace
