#include <gtest/gtest.h>

#include "reports/CorrelationChart.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "tests/reports/GraphFixture.h"

namespace {

using Picker = CorrelationPickerControl;
using Chart = CorrelationChartControl;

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
    CorrelationPickerDialog dialog(&owner_);
    result_ = platform_.ExecDialog(dialog);
  }
  static void Pick(TDialog& d, const char* name) {
    ASSERT_TRUE(d.UserSelectedText(Picker::Markets, name)) << name;
    d.UserClicked(Picker::Use);
  }
  static std::vector<std::string> Listed(TDialog& d) { return d.Item(Picker::Markets)->items; }
  static std::string Picked(TDialog& d, Picker name) { return d.Item(name)->text; }
  // The picker's first state: nothing picked, both markets listed, Use enabled and View not.
  static void ExpectFirstState(TDialog& d) {
    EXPECT_EQ(Picked(d, Picker::FirstMarket), "");
    EXPECT_EQ(Picked(d, Picker::SecondMarket), "");
    EXPECT_EQ(Listed(d), (std::vector<std::string>{"P", "Q"}));
    EXPECT_FALSE(d.Item(Picker::View)->enabled);
    EXPECT_TRUE(d.Item(Picker::Use)->enabled);
  }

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
      for (Chart id : {Chart::UpperMarket, Chart::LowerMarket, Chart::Percent}) texts.push_back(chart.Item(id)->text);
      chart.UserClicked(IDOK);
    });
    RunPicker([&](TDialog& d) {
      Pick(d, order.first);
      Pick(d, order.second);
      EXPECT_TRUE(d.Item(Picker::View)->enabled);
      EXPECT_FALSE(d.Item(Picker::Use)->enabled);
      d.UserClicked(Picker::View);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"Q", "P", "37.5"}));
    EXPECT_EQ(state_.CorrLine, state_.HeadLine);
    const SurfaceRecord* upper = surfaces_.Last(Chart::UpperChart);
    const SurfaceRecord* lower = surfaces_.Last(Chart::LowerChart);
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
    d.UserClicked(Picker::View);
  });
  const SurfaceRecord& upper = *surfaces_.Last(Chart::UpperChart);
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
  const auto downs = surfaces_.Last(Chart::LowerChart)->LinesOf(kDown);
  ASSERT_EQ(downs.size(), 29u);
  EXPECT_EQ(downs.front(), (RecordedLine{10, 56, 10, 81, {3, kDown}}));
  EXPECT_EQ(downs.back(), (RecordedLine{290, 56, 290, 81, {3, kDown}}));
  for (const SurfaceRecord& r : surfaces_.Records()) {
    EXPECT_TRUE(r.released);
    EXPECT_EQ(r.pensLeft, 0);
  }
}

// Two markets with no day in common: the 0 of the pair measures nothing, and the chart says
// so once per opening, as a refusal; the charts and the percent stay as they are.
TEST_F(CorrelationViewTest, APairWithNoDayInCommonIsToldOncePerOpening) {
  for (int z = 0; z < 40; ++z) q_->Market_Info[z][col::date] = static_cast<float>(940601 + z % 28);
  state_.HeadLine->percent = 0;
  std::string percent;
  Then("DIA_15", [&percent](TDialog& chart) {
    chart.PaintWindows();  // a second paint, say after an enlargement: no second message
    chart.AfterPaint();
    percent = chart.Item(Chart::Percent)->text;
    chart.UserClicked(IDOK);
  });
  RunPicker([](TDialog& d) {
    Pick(d, "P");
    Pick(d, "Q");
    d.UserClicked(Picker::View);
  });
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, "Q and P have no day in common: their correlation cannot be measured.");
  EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  EXPECT_EQ(percent, "0");
  EXPECT_EQ(surfaces_.Last(Chart::LowerChart)->LinesOf(kDown).size(), 29u);
}

// A bar's tool tip: its date as a calendar date and the movement it stands for; none beside
// the bars.
TEST_F(CorrelationViewTest, ABarsToolTipGivesItsDateAndValue) {
  p_->Market_Info[39][col::ndi] = 0.25f;
  std::vector<std::string> tips;
  Then("DIA_15", [&tips](TDialog& chart) {
    for (auto [id, x] : {std::pair{Chart::UpperChart, 290},
                         {Chart::LowerChart, 288},
                         {Chart::LowerChart, 10},
                         {Chart::LowerChart, 2},
                         {Chart::LowerChart, 299},
                         {Chart::Percent, 290}})
      tips.push_back(chart.ToolTipAt(id, x, 10));
    chart.UserClicked(IDOK);
  });
  RunPicker([](TDialog& d) {
    Pick(d, "P");
    Pick(d, "Q");
    d.UserClicked(Picker::View);
  });
  // Row 39 is day 930601 + 11; the chart's first bar is row 11, day 930601 + 11 as well.
  EXPECT_EQ(tips, (std::vector<std::string>{"1993-06-12\nPDI 0.5", "1993-06-12\nNDI 0.25", "1993-06-12\nNDI 0.5", "",
                                            "", ""}));
}

TEST_F(CorrelationViewTest, AShortMarketChartsTheRowsItHasFromRowZero) {
  for (int z = 10; z < 40; ++z) p_->Market_Info[z][col::date] = 0;
  RunPicker([](TDialog& d) {
    Pick(d, "P");
    Pick(d, "Q");
    d.UserClicked(Picker::View);
  });
  const auto downs = surfaces_.Last(Chart::LowerChart)->LinesOf(kDown);
  ASSERT_EQ(downs.size(), 10u);
  EXPECT_EQ(downs.back().x0, 100);
}

TEST_F(CorrelationViewTest, PickerStatesFromOpeningToPairAndBack) {
  Then("DIA_15", [](TDialog& chart) { chart.UserClosed(); });
  Then("DIA_15", [](TDialog& chart) { chart.UserClicked(IDOK); });
  RunPicker([](TDialog& d) {
    ExpectFirstState(d);
    d.UserClicked(Picker::Use);  // nothing selected: ignored
    EXPECT_EQ(Listed(d).size(), 2u);
    d.UserSelectedText(Picker::Markets, "P");
    d.Dispatch(Picker::Use, 3);  // not a click: ignored
    EXPECT_EQ(Listed(d).size(), 2u);
    d.UserClicked(Picker::Use);
    EXPECT_EQ(Picked(d, Picker::FirstMarket), "P");
    EXPECT_EQ(Listed(d), std::vector<std::string>{"Q"});
    Pick(d, "Q");
    EXPECT_EQ(Picked(d, Picker::SecondMarket), "Q");
    // The chart closed with its close command: the pair stays, View can show it again.
    d.UserClicked(Picker::View);
    EXPECT_EQ(Picked(d, Picker::FirstMarket), "P");
    EXPECT_EQ(Picked(d, Picker::SecondMarket), "Q");
    EXPECT_TRUE(d.Item(Picker::View)->enabled);
    EXPECT_FALSE(d.Item(Picker::Use)->enabled);
    // View acts on any notification; the chart ended with OK: back to the first state.
    d.Dispatch(Picker::View, LBN_DBLCLK);
    ExpectFirstState(d);
    // The next Use picks the first market again.
    Pick(d, "Q");
    EXPECT_EQ(Picked(d, Picker::FirstMarket), "Q");
    EXPECT_EQ(Picked(d, Picker::SecondMarket), "");
    d.Dispatch(IDCANCEL, 3);  // not a click: ignored
    EXPECT_FALSE(d.IsClosed());
  });
  EXPECT_EQ(platform_.dialogsRun, (std::vector<std::string>{"DIA_14", "DIA_15", "DIA_15"}));
  EXPECT_EQ(result_, IDCANCEL);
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
      ExpectFirstState(d);
      // The pick starts again with the first market.
      Pick(d, "Q");
      EXPECT_EQ(Picked(d, Picker::FirstMarket), "Q");
    });
    EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"OOPS!"});
    EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  }
}

TEST_F(CorrelationViewTest, AnEmptyMarketListIsToldAndLeavesNothingToPick) {
  state_.Head = nullptr;
  RunPicker([](TDialog& d) {
    EXPECT_TRUE(Listed(d).empty());
    d.UserClicked(Picker::Use);
    EXPECT_EQ(Picked(d, Picker::FirstMarket), "");
    d.UserClicked(IDCANCEL);
  });
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
  EXPECT_EQ(result_, IDCANCEL);
}

// The chart as one picture (what orvant-cli graph paints): the template's places scaled to the
// picture, a frame on the edge of each chart, the texts as the paint left them.
TEST_F(CorrelationViewTest, ThePictureScalesTheTemplateAndCarriesTheTextsOfThePaint) {
  CorrelationPicture picture;
  Then("DIA_15", [&picture](TDialog& chart) {
    chart.PaintWindows();
    picture = static_cast<CorrelationChartDialog&>(chart).Picture(554, 264);  // 2 x 1.5 times
  });
  RunPicker([](TDialog& d) {
    Pick(d, "P");
    Pick(d, "Q");
    d.UserClicked(Picker::View);
  });
  auto rect = [](const PictureRect& r) { return std::vector<int>{r.x, r.y, r.width, r.height}; };
  ASSERT_EQ(picture.charts.size(), 2u);
  EXPECT_EQ(picture.charts[0].first, int(Chart::UpperChart));
  EXPECT_EQ(rect(picture.charts[0].second), (std::vector<int>{110, 9, 424, 94}));
  EXPECT_EQ(picture.charts[1].first, int(Chart::LowerChart));
  EXPECT_EQ(rect(picture.charts[1].second), (std::vector<int>{110, 115, 424, 94}));
  ASSERT_EQ(picture.frames.size(), 2u);
  EXPECT_EQ(rect(picture.frames[0]), (std::vector<int>{109, 8, 425, 95}));
  struct Expected {
    std::vector<int> box;
    bool centred;
    const char* text;
  };
  const Expected texts[] = {{{6, 49, 90, 15}, false, "Q"},
                            {{6, 157, 90, 15}, false, "P"},
                            {{90, 232, 134, 12}, false, "Percent Correlation:"},
                            {{222, 232, 100, 13}, true, "37.5"}};
  ASSERT_EQ(picture.texts.size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(rect(picture.texts[i].box), texts[i].box) << i;
    EXPECT_EQ(picture.texts[i].centred, texts[i].centred) << i;
    EXPECT_EQ(picture.texts[i].text, texts[i].text) << i;
  }
}

TEST(CorrelationTextTest, FiveSignificantDigitsInTheGeneralStyle) {
  const std::pair<float, const char*> cases[] = {
      {37.5f, "37.5"}, {100.0f, "100"}, {0.0f, "0"}, {-12.345678f, "-12.346"}, {0.00001f, "1e-05"}};
  for (const auto& [percent, text] : cases) EXPECT_EQ(CorrelationText(percent), text) << percent;
}

}  // namespace
