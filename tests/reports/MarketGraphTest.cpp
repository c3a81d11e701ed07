#include <gtest/gtest.h>

#include <algorithm>

#include "reports/MarketGraph.h"
#include "reports/MarketGraphDialog.h"
#include "tests/reports/GraphFixture.h"

namespace {

using graphs_test::GraphFixture;
using Control = MarketGraphControl;

constexpr Color kBlackColor{0, 0, 0};
constexpr Color kBarColor{125, 0, 0};
constexpr Color kPdiColor{0, 255, 0};
constexpr Color kAdxColor{0, 0, 125};
constexpr Color kNeuralColor{62, 0, 125};

// The worked example: a 640 x 320 plot area and an 8 x 16 font; a market of 35 rows whose last
// 29 (rows 6 to 34, days 0 to 28) span prices 100 to 110.
class MarketGraphTest : public GraphFixture {
 protected:
  MarketGraphTest() {
    AddMarket("GOLD.DAT");
    state_.MarketName = "gold.dat";
    AddRecord("GOLD", 35);
    for (int z = 0; z < 6; ++z) Row(z, col::low) = 50, Row(z, col::high) = 9000;  // outside the window
    for (int d = 0; d < 29; ++d) {
      Day(d, col::low) = 3200 + 4 * d;
      Day(d, col::high) = 3520 - 4 * d;
      Day(d, col::open) = 3232;
      Day(d, col::close) = 3488;
      Day(d, col::ave_pdi) = d % 2 == 0 ? 0.5f : 0.25f;
      Day(d, col::adx) = d == 3 ? -40.0f : 20.0f;
      Day(d, col::ma4) = 3360;
      Day(d, col::neural) = 0.5f;
      Day(d, col::neural_price) = 3200;
    }
    Day(0, col::date) = 930615;
    Day(1, col::date) = 930605;
  }
  float& Row(int z, int column) { return state_.HeadFile->Market_Info[z][column]; }
  float& Day(int d, int column) { return Row(6 + d, column); }

  // Opens the graph; `script` may act on it (repaint it) before it closes.
  const SurfaceRecord& Open(RecordingPlatform::Script script = {}) {
    platform_.ExpectDialog("DIA_16", std::move(script));
    MarketGraphDialog dialog(&owner_);
    platform_.ExecDialog(dialog);
    const SurfaceRecord* record = surfaces_.Last(Control::Plot);
    EXPECT_NE(record, nullptr);
    return *record;
  }
  void Tick(Series series) { state_.checkBoxData[IndexOf(series)] = 1; }
};

bool HasLine(const SurfaceRecord& r, RecordedLine line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

TEST_F(MarketGraphTest, DrawsTheFramePriceLevelsAndLabelsOfTheWorkedExample) {
  const SurfaceRecord& r = Open();
  const RecordedPen frame{3, kBlackColor};
  EXPECT_EQ(r.lines[0], (RecordedLine{80, 312, 80, 8, frame}));
  EXPECT_EQ(r.lines[1], (RecordedLine{80, 160, 640, 160, frame}));
  EXPECT_EQ(r.lines[2], (RecordedLine{80, 240, 640, 240, frame}));
  const char* labels[12] = {"110",    "109.09", "108.18", "107.27", "106.36", "105.45",
                            "104.54", "103.63", "102.72", "101.81", "100.90", "100"};
  for (int level = 0; level < 12; ++level) {
    EXPECT_EQ(r.lines[3 + level], (RecordedLine{75, 8 + 12 * level, 80, 8 + 12 * level, frame})) << level;
    EXPECT_EQ(r.texts[level], (RecordedText{2, 12 * level, labels[level], kBlackColor})) << level;
  }
  EXPECT_EQ(r.texts[12], (RecordedText{70, 232, "0", kBlackColor}));
}

TEST_F(MarketGraphTest, DrawsEachDaysTicksLabelAndPriceBarAtItsPlace) {
  const SurfaceRecord& r = Open();
  const RecordedPen frame{3, kBlackColor}, bar{3, kBarColor};
  for (int d = 0; d < 29; ++d) {
    const int x = 98 + 18 * d;
    EXPECT_TRUE(HasLine(r, {x, 165, x, 160, frame})) << d;
    EXPECT_TRUE(HasLine(r, {x, 245, x, 240, frame})) << d;
  }
  // Day 0: low 3200 on the base, high 3520 at the top level, open 3232, close 3488.
  EXPECT_TRUE(HasLine(r, {98, 148, 98, 8, bar}));
  EXPECT_TRUE(HasLine(r, {98, 134, 95, 134, bar}));
  EXPECT_TRUE(HasLine(r, {98, 22, 101, 22, bar}));
  // Day 28: low 3312, high 3408.
  EXPECT_TRUE(HasLine(r, {602, 99, 602, 57, bar}));
  // 930615 is drawn one character left of its tick, 930605 from its tick.
  EXPECT_EQ(r.texts[13], (RecordedText{90, 167, "15", kBlackColor}));
  EXPECT_EQ(r.texts[14], (RecordedText{116, 167, "5", kBlackColor}));
  // With no series ticked: the frame, 12 level ticks, 2 ticks and 3 bar lines a day; the
  // labels, "0" and the days' labels. No series pen is used.
  EXPECT_EQ(r.lines.size(), 3u + 12u + 29u * 5u);
  EXPECT_EQ(r.texts.size(), 12u + 1u + 29u);
  for (const RecordedLine& line : r.lines) EXPECT_EQ(line.pen.width, 3);
  EXPECT_EQ(r.pensCreated.size(), 13u);
  EXPECT_EQ(r.pensDeleted, 13);
  EXPECT_TRUE(r.released);
}

TEST_F(MarketGraphTest, DrawsTheTickedSeriesAgainstTheirBandsWithTheirLabels) {
  for (unsigned& flag : state_.checkBoxData) flag = 1;
  state_.NetMarker = 1;
  const SurfaceRecord& r = Open();
  // PDI: extent 0.5, upper band factor 120 / 0.5.
  const auto pdi = r.LinesOf(kPdiColor);
  ASSERT_EQ(pdi.size(), 28u);
  EXPECT_EQ(pdi[0], (RecordedLine{98, 40, 116, 100, {1, kPdiColor}}));
  // ADX: extent |-40|, lower band factor 60 / 40; the negative day lies below its zero line.
  const auto adx = r.LinesOf(kAdxColor);
  ASSERT_EQ(adx.size(), 28u);
  EXPECT_EQ(adx[2], (RecordedLine{134, 210, 152, 300, {1, kAdxColor}}));
  EXPECT_EQ(adx[3], (RecordedLine{152, 300, 170, 210, {1, kAdxColor}}));
  // 4 MA on the price scale.
  EXPECT_EQ(r.LinesOf({125, 62, 0})[0], (RecordedLine{98, 78, 116, 78, {1, {125, 62, 0}}}));
  // NEURAL: the index on the lower band and the neural price, both one day to the right; its
  // last point one step right of the last price bar.
  const auto neural = r.LinesOf(kNeuralColor);
  ASSERT_EQ(neural.size(), 56u);
  EXPECT_EQ(neural[0], (RecordedLine{116, 180, 134, 180, {1, kNeuralColor}}));
  EXPECT_EQ(neural[1], (RecordedLine{116, 148, 134, 148, {1, kNeuralColor}}));
  EXPECT_EQ(neural[55].x1, 620);
  // The labels, in their colours, one per day of a segment.
  const struct {
    const char* label;
    int y;
    Color color;
  } labels[] = {{"PDI", 144, kPdiColor},       {"NDI", 160, {0, 0, 255}},        {"ADX", 176, kAdxColor},
                {"K", 192, {0, 125, 0}},       {"MOMENTUM", 208, {0, 125, 125}}, {"RSI", 224, {125, 0, 125}},
                {"% R", 240, {125, 125, 0}},   {"4 MA", 256, {125, 62, 0}},      {"9 MA", 272, {255, 0, 255}},
                {"18 MA", 288, {0, 255, 255}}, {"NEURAL", 304, kNeuralColor}};
  for (const auto& expected : labels) {
    const auto texts = r.TextsOf(expected.label);
    ASSERT_EQ(texts.size(), 28u) << expected.label;
    EXPECT_EQ(texts[0], (RecordedText{2, expected.y, expected.label, expected.color}));
  }
  // A series whose values are all 0 (NDI here) lies on its zero line.
  for (const RecordedLine& line : r.LinesOf({0, 0, 255})) EXPECT_TRUE(line.y0 == 160 && line.y1 == 160);
  // Day labels stay black after a series label changed the text colour.
  EXPECT_EQ(r.TextsOf("5")[0].color, kBlackColor);
}

TEST_F(MarketGraphTest, NeuralBeforeTheNeuralNetsRanDrawsNothing) {
  Tick(Series::Neural);
  const SurfaceRecord& r = Open();
  EXPECT_TRUE(r.LinesOf(kNeuralColor).empty());
  EXPECT_TRUE(r.TextsOf("NEURAL").empty());
}

TEST_F(MarketGraphTest, RepaintsDrawTheSamePicture) {
  Tick(Series::Pdi);
  Tick(Series::Adx);
  Open([](TDialog& dialog) {
    dialog.PaintWindows();
    dialog.PaintWindows();
  });
  const auto paints = surfaces_.Of(Control::Plot);
  ASSERT_EQ(paints.size(), 3u);
  EXPECT_FALSE(paints[0]->lines.empty());
  EXPECT_TRUE(paints[0]->SamePicture(*paints[1]));
  EXPECT_TRUE(paints[1]->SamePicture(*paints[2]));
}

TEST_F(MarketGraphTest, LabelsKeepTheirFirstSixCharacters) {
  Day(5, col::high) = 39505.92f;  // 1234.56
  const SurfaceRecord& r = Open();
  EXPECT_EQ(r.texts[0].text, "1234.5");
}

TEST_F(MarketGraphTest, AFlatWindowGetsATinyRangeAndEqualLabels) {
  for (int d = 0; d < 29; ++d) Day(d, col::low) = Day(d, col::high) = Day(d, col::open) = Day(d, col::close) = 3200;
  Tick(Series::Ma4);
  const SurfaceRecord& r = Open();
  for (int level = 0; level < 12; ++level) EXPECT_EQ(r.texts[level].text, "100") << level;
  EXPECT_TRUE(HasLine(r, {98, 148, 98, 148, {3, kBarColor}}));
  // 4 MA at 3360 lies far above the area: held at the edge of the surface's coordinates.
  EXPECT_EQ(r.LinesOf({125, 62, 0})[0].y0, -32767);
}

TEST_F(MarketGraphTest, AShortMarketStartsAtItsFirstRow) {
  for (int z = 20; z < 35; ++z) Row(z, col::date) = 0;
  Tick(Series::Pdi);
  const SurfaceRecord& r = Open();
  // 20 days from row 0 (its range includes rows 0 to 5 now: lows of 50 and highs of 9000).
  EXPECT_EQ(r.TextsOf("PDI").size(), 19u);
  EXPECT_EQ(r.LinesOf(kPdiColor).size(), 19u);
  EXPECT_TRUE(HasLine(r, {98, 165, 98, 160, {3, kBlackColor}}));
  EXPECT_TRUE(HasLine(r, {80 + 18 * 20, 165, 80 + 18 * 20, 160, {3, kBlackColor}}));
  EXPECT_FALSE(HasLine(r, {80 + 18 * 21, 165, 80 + 18 * 21, 160, {3, kBlackColor}}));
  EXPECT_EQ(r.texts[0].text, "281.25");  // 9000 / 32
}

TEST_F(MarketGraphTest, ShowsTheWholeNameThenCutsItAtItsFirstPointAndMatchesAnyCase) {
  std::string shown;
  const SurfaceRecord& r = Open([&shown](TDialog& dialog) { shown = dialog.Item(Control::Market)->text; });
  EXPECT_EQ(shown, "gold.dat");
  EXPECT_EQ(state_.MarketName, "gold");
  EXPECT_FALSE(r.lines.empty());
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(MarketGraphTest, TellsOncePerOpeningWhenThereIsNothingToDraw) {
  struct Case {
    const char* name;
    bool emptyMarkets;
    std::string marketName;
    const char* message;
  };
  for (const Case& c : {Case{"no record", false, "SILVER.DAT", "No analysis for this market."},
                        Case{"no markets", true, "GOLD.DAT", "Files must be selected and pre-processed."}}) {
    SCOPED_TRACE(c.name);
    platform_.messages.clear();
    if (c.emptyMarkets) state_.Head = nullptr;
    state_.MarketName = c.marketName;
    const SurfaceRecord& r = Open([](TDialog& dialog) {
      dialog.PaintWindows();
      dialog.AfterPaint();
    });
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(r.texts.empty());
    EXPECT_TRUE(r.released);
    EXPECT_EQ(r.pensLeft, 0);
    ASSERT_EQ(platform_.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  }
}

// The painter reads only the record and its options: the series ticked, whether the nets ran,
// the character cell. The dialog hands it those of the program state and the surface's font.
TEST_F(MarketGraphTest, ThePainterDrawsFromTheRecordAndItsOptionsAlone) {
  Tick(Series::Pdi);
  Tick(Series::Neural);
  state_.NetMarker = 1;
  const SurfaceRecord& shown = Open();
  MarketGraphOptions options;
  options.ticked[IndexOf(Series::Pdi)] = options.ticked[IndexOf(Series::Neural)] = true;
  options.netsRan = true;
  options.cxChar = 8;
  options.cyChar = 16;
  SurfaceRecord drawn;
  {
    RecordingSurface surface(drawn, 640, 320, TextMetrics{8, 16, 0});
    DrawMarketGraph(surface, *state_.HeadFile, options);
  }
  EXPECT_TRUE(drawn.SamePicture(shown));
  options.netsRan = false;
  SurfaceRecord withoutNets;
  {
    RecordingSurface surface(withoutNets, 640, 320, TextMetrics{8, 16, 0});
    DrawMarketGraph(surface, *state_.HeadFile, options);
  }
  EXPECT_FALSE(withoutNets.SamePicture(shown));
  EXPECT_TRUE(withoutNets.LinesOf(kNeuralColor).empty());
  EXPECT_EQ(withoutNets.LinesOf(kPdiColor).size(), 28u);
}

TEST_F(MarketGraphTest, ExitEndsWithOneOnAClickOnly) {
  platform_.ExpectDialog("DIA_16", [](TDialog& dialog) {
    dialog.Dispatch(IDOK, 5);
    EXPECT_FALSE(dialog.IsClosed());
    dialog.UserClicked(IDOK);
  });
  MarketGraphDialog dialog(&owner_);
  EXPECT_EQ(platform_.ExecDialog(dialog), IDOK);
}

}  // namespace
