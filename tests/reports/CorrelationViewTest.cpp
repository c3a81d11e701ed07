#include <gtest/gtest.h>

#include "reports/CorrelationChartDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "tests/reports/GraphFixture.h"

namespace {

constexpr Color kAxis{0, 0, 0};
constexpr Color kUp{0, 0, 125};
constexpr Color kDown{125, 0, 0};

// Two markets P and Q (P earlier in the lists); their correlation record names Q first, as the
// correlation writes the later market first, and in another letter case. Drawing areas of
// 300 x 100 pixels.
class CorrelationViewTest : public graphs_test::GraphFixture {
 protected:
  CorrelationViewTest() : GraphFixture(300, 100) {
    AddMarket("P.DAT");
    AddMarket("Q.DAT");
    p_ = &AddRecord("P", 40);
    q_ = &AddRecord("Q", 40);
    // P: every day down by 0.5; Q: every day up by 0.5 (the last 29 rows shown).
    for (int z = 0; z < 40; ++z) {
      p_->Market_Info[z][col::ndi] = 0.5f;
      q_->Market_Info[z][col::pdi] = 0.5f;
    }
    AddCorrelation("q", "p", 37.5f);
  }

  // Runs the picker with `script`, then the dialogs it opens with the scripts of `Then`.
  void RunPicker(RecordingPlatform::Script script) {
    platform_.ExpectDialog("DIA_14", std::move(script));
    for (auto& [dialog, nested] : then_) platform_.ExpectDialog(dialog, std::move(nested));
    then_.clear();
    CorrelationPickerDialog dialog(&owner_, "DIA_14");
    result_ = platform_.ExecDialog(dialog);
  }
  static void Pick(TDialog& d, const char* name) {
    ASSERT_TRUE(d.UserSelectedText(104, name)) << name;
    d.UserClicked(102);
  }
  static std::vector<std::string> Listed(TDialog& d) { return d.Item(104)->items; }

  AnalData* p_ = nullptr;
  AnalData* q_ = nullptr;
  void Then(std::string dialog, RecordingPlatform::Script script) {
    then_.emplace_back(std::move(dialog), std::move(script));
  }

  std::vector<std::pair<std::string, RecordingPlatform::Script>> then_;
  int result_ = 0;
};

TEST_F(CorrelationViewTest, ChartsTheLaterMarketAboveWhicheverOrderThePairWasPicked) {
  for (const auto& order : {std::pair{"Q", "P"}, std::pair{"P", "Q"}}) {
    SCOPED_TRACE(order.first);
    std::vector<std::string> texts;
    Then("DIA_15", [&texts](TDialog& chart) {
      for (int id : {102, 103, 104}) texts.push_back(chart.Item(id)->text);
      chart.UserClicked(IDOK);
    });
    RunPicker([&](TDialog& d) {
      Pick(d, order.first);
      Pick(d, order.second);
      EXPECT_TRUE(d.Item(IDOK)->enabled);
      EXPECT_FALSE(d.Item(102)->enabled);
      d.UserClicked(IDOK);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"Q", "P", "37.5"}));
    EXPECT_EQ(state_.Target, q_);
    EXPECT_EQ(state_.CurrFile, p_);
    EXPECT_EQ(state_.CorrLine, state_.HeadLine);
    const SurfaceRecord* upper = surfaces_.Last(100);
    const SurfaceRecord* lower = surfaces_.Last(101);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->LinesOf(kUp).size(), 29u);
    EXPECT_EQ(lower->LinesOf(kDown).size(), 29u);
    EXPECT_TRUE(platform_.messages.empty());
  }
}

TEST_F(CorrelationViewTest, DrawsTheAxisTicksAndBarsOfAThreeHundredByHundredArea) {
  q_->Market_Info[39][col::pdi] = 0;  // a day with neither movement
  RunPicker([](TDialog& d) {
    Pick(d, "P");
    Pick(d, "Q");
    d.UserClicked(IDOK);
  });
  const SurfaceRecord& upper = *surfaces_.Last(100);
  const RecordedPen axis{3, kAxis};
  EXPECT_EQ(upper.lines[0], (RecordedLine{0, 50, 300, 50, axis}));
  ASSERT_EQ(upper.texts.size(), 1u);
  EXPECT_EQ(upper.texts[0], (RecordedText{1, 53, "0", kAxis}));
  const auto ups = upper.LinesOf(kUp);
  ASSERT_EQ(ups.size(), 28u);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(ups[i], (RecordedLine{10 * (i + 1), 48, 10 * (i + 1), 23, {3, kUp}}));
  // The last day: a red bar of no length at x = 290.
  EXPECT_EQ(upper.LinesOf(kDown), (std::vector<RecordedLine>{{290, 56, 290, 56, {3, kDown}}}));
  EXPECT_EQ(upper.lines[1], (RecordedLine{10, 55, 10, 50, axis}));  // the first tick
  const auto downs = surfaces_.Last(101)->LinesOf(kDown);
  ASSERT_EQ(downs.size(), 29u);
  EXPECT_EQ(downs.front(), (RecordedLine{10, 56, 10, 81, {3, kDown}}));
  EXPECT_EQ(downs.back(), (RecordedLine{290, 56, 290, 81, {3, kDown}}));
  for (const SurfaceRecord& r : surfaces_.Records()) {
    EXPECT_TRUE(r.released);
    EXPECT_EQ(r.pensLeft, 0);
  }
}

TEST_F(CorrelationViewTest, AShortMarketChartsTheRowsItHasFromRowZero) {
  for (int z = 10; z < 40; ++z) p_->Market_Info[z][col::date] = 0;
  RunPicker([](TDialog& d) {
    Pick(d, "P");
    Pick(d, "Q");
    d.UserClicked(IDOK);
  });
  const auto downs = surfaces_.Last(101)->LinesOf(kDown);
  ASSERT_EQ(downs.size(), 10u);
  EXPECT_EQ(downs.back().x0, 100);
}

TEST_F(CorrelationViewTest, PickerStatesFromOpeningToPairAndBack) {
  Then("DIA_15", [](TDialog& chart) { chart.UserClosed(); });
  Then("DIA_15", [](TDialog& chart) { chart.UserClicked(IDOK); });
  RunPicker([](TDialog& d) {
    EXPECT_EQ(Listed(d), (std::vector<std::string>{"P", "Q"}));
    EXPECT_FALSE(d.Item(IDOK)->enabled);
    d.UserClicked(102);  // nothing selected: ignored
    EXPECT_EQ(Listed(d).size(), 2u);
    d.UserSelectedText(104, "P");
    d.Dispatch(102, 3);  // not a click: ignored
    EXPECT_EQ(Listed(d).size(), 2u);
    d.UserClicked(102);
    EXPECT_EQ(d.Item(110)->text, "P");
    EXPECT_EQ(Listed(d), std::vector<std::string>{"Q"});
    Pick(d, "Q");
    EXPECT_EQ(d.Item(111)->text, "Q");
    // The chart closed with its close command: the pair stays, View can show it again.
    d.UserClicked(IDOK);
    EXPECT_EQ(d.Item(110)->text, "P");
    EXPECT_EQ(d.Item(111)->text, "Q");
    EXPECT_TRUE(d.Item(IDOK)->enabled);
    EXPECT_FALSE(d.Item(102)->enabled);
    // The chart ended with OK: back to the first state.
    d.UserClicked(IDOK);
    EXPECT_EQ(d.Item(110)->text, "");
    EXPECT_EQ(d.Item(111)->text, "");
    EXPECT_EQ(Listed(d), (std::vector<std::string>{"P", "Q"}));
    EXPECT_FALSE(d.Item(IDOK)->enabled);
    EXPECT_TRUE(d.Item(102)->enabled);
    d.Dispatch(IDCANCEL, 3);  // not a click: ignored
    EXPECT_FALSE(d.IsClosed());
  });
  EXPECT_EQ(platform_.dialogsRun, (std::vector<std::string>{"DIA_14", "DIA_15", "DIA_15"}));
  EXPECT_EQ(result_, IDCANCEL);
  EXPECT_EQ(state_.count, 0);
}

TEST_F(CorrelationViewTest, APairWithoutRecordSaysOopsAndStartsThePickAgain) {
  for (const char* why : {"no correlation record", "no analysis record"}) {
    SCOPED_TRACE(why);
    platform_.messages.clear();
    if (std::string(why) == "no correlation record") {
      state_.HeadLine->member1 = "R";
    } else {
      state_.HeadLine->member1 = "q";
      q_->name = "Z";
    }
    RunPicker([](TDialog& d) {
      Pick(d, "P");
      Pick(d, "Q");
      EXPECT_EQ(d.Item(110)->text, "");
      EXPECT_EQ(d.Item(111)->text, "");
      EXPECT_EQ(Listed(d), (std::vector<std::string>{"P", "Q"}));
      EXPECT_FALSE(d.Item(IDOK)->enabled);
      EXPECT_TRUE(d.Item(102)->enabled);
      EXPECT_EQ(d.State().count, 0);
    });
    EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"OOPS!"});
    EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  }
}

TEST_F(CorrelationViewTest, AnEmptyMarketListIsToldAndLeavesNothingToPick) {
  state_.Head = nullptr;
  RunPicker([](TDialog& d) {
    EXPECT_TRUE(Listed(d).empty());
    d.UserClicked(102);
    EXPECT_EQ(d.State().count, 0);
    d.UserClicked(IDCANCEL);
  });
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
  EXPECT_EQ(result_, IDCANCEL);
}

TEST(CorrelationTextTest, FiveSignificantDigitsInTheGeneralStyle) {
  const std::pair<float, const char*> cases[] = {
      {37.5f, "37.5"}, {100.0f, "100"}, {0.0f, "0"}, {-12.345678f, "-12.346"}, {0.00001f, "1e-05"}};
  for (const auto& [arr, text] : cases) EXPECT_EQ(CorrelationText(arr), text) << arr;
}

}  // namespace
