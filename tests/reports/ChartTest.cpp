/*
 * Tests the chart from its arithmetic up to its drawing and its history. Bars form a ChartMarket,
 * a ChartRange says which of them are in view, and slots map those bars to pixel columns.
 * PaintChart draws a scene on a RecordingSurface, and the geometry it returns turns prices and
 * bars into the pixels that the recorded lines and fills are compared with. The history tests
 * compute the values of a market day by day and hold them against the backtest's walk over the
 * same file; they need the real market files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "analysis/NetFileFormat.h"
#include "analysis/NetStore.h"
#include "analysis/TrainingRange.h"
#include "base/CNumbers.h"
#include "platform/recording/RecordingSurface.h"
#include "reports/Backtest.h"
#include "reports/ChartPainter.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixed, so that the century given to two-digit years does not depend on the day the tests run.
constexpr int kCurrentYear = 2027;

// `count` bars, one a weekday from `firstDate` (yymmdd) on, rising by one price unit a day on
// even days and falling on odd ones.
ChartMarket Market(std::size_t count, long firstFullDate = 20200102) {
  std::vector<ChartBar> bars;
  // The date is split as yyyymmdd: 20200102 gives 2020, 1 and 2.
  long year = firstFullDate / 10000, month = firstFullDate / 100 % 100, day = firstFullDate % 100;
  for (std::size_t i = 0; i < count; ++i) {
    ChartBar bar;
    bar.fullDate = year * 10000 + month * 100 + day;
    // The date as yymmdd, 200102 for 2020-01-02. A float holds whole numbers of this size exactly.
    bar.date = static_cast<float>(year % 100 * 10000 + month * 100 + day);
    // Prices are stored in 1/32 of a unit, so the base runs from 100 to 149 units and starts again
    // every 50 bars. Bar 42 has base 142: open 142, close 143, low 141.5, high 143.5. Other tests
    // rely on these numbers.
    const float base = 32.0f * (100 + static_cast<float>(i % 50));
    const bool rising = i % 2 == 0;
    bar.open = rising ? base : base + 32;
    bar.close = rising ? base + 32 : base;
    bar.low = base - 16;
    bar.high = base + 48;
    bars.push_back(bar);
    // 20 trading days a month, for simple calendars.
    if (++day > 20) day = 1, ++month;
    // Tested after the month has moved on, so day 20 of December is followed by day 1 of January
    // in the next year.
    if (month > 12) month = 1, ++year;
  }
  return ChartMarketOfBars("TEST", std::move(bars));
}

// The anchor must keep its relative place in the view. For {100, 200} around 150 by 0.5 that place
// is a quarter: the count becomes 100 and the first bar 125. The cases stay clear of the ends of
// the file, where clamping would move the anchor.
TEST(ChartRangeTest, ZoomKeepsTheAnchorWhereItWas) {
  struct Case {
    ChartRange range;
    double anchor, factor;
  };
  const std::size_t bars = 1000;
  for (const Case& c : {Case{{100, 200}, 150, 0.5}, Case{{100, 200}, 290, 0.85}, Case{{0, 1000}, 700, 0.1},
                        Case{{300, 100}, 320, 1.5}}) {
    const ChartRange after = ZoomAround(c.range, c.anchor, c.factor, bars);
    EXPECT_DOUBLE_EQ(after.count, c.range.count * c.factor);
    EXPECT_NEAR((c.anchor - after.first) / after.count, (c.anchor - c.range.first) / c.range.count, 1e-12);
  }
}

TEST(ChartRangeTest, ZoomPanAndJumpsStayInsideTheFile) {
  const std::size_t bars = 1000;
  // Free of limits this would be 400 bars from 990 - 90 * 4 = 630, ending at 1030. The count is
  // kept and the start moves back to 600.
  EXPECT_EQ(ZoomAround({900, 100}, 990, 4.0, bars), (ChartRange{600, 400}));  // held at the end
  EXPECT_EQ(ZoomAround({0, 1000}, 500, 2.0, bars), (ChartRange{0, 1000}));    // all of it at most
  // A tenth of a bar is asked for; the count stops at the minimum instead.
  EXPECT_EQ(ZoomAround({500, 10}, 505, 0.01, bars).count, kFewestBarsInView);
  EXPECT_EQ(Pan({100, 200}, -500, bars), (ChartRange{0, 200}));
  EXPECT_EQ(Pan({100, 200}, 5000, bars), (ChartRange{800, 200}));
  EXPECT_EQ(Pan({100, 200}, 25.5, bars), (ChartRange{125.5, 200}));
  EXPECT_EQ(WholeHistory(bars), (ChartRange{0, 1000}));
  // Keeps the zoom of 250 bars and moves the view to the end.
  EXPECT_EQ(LatestBars({100, 250}, bars), (ChartRange{750, 250}));
  EXPECT_EQ(ClampRange({0, 100}, 3), (ChartRange{0, 3}));  // a file shorter than a view
}

TEST(ChartRangeTest, LastYearIsTheBarsAfterTheSameDayAYearBeforeTheLast) {
  // 20 bars a month, 240 a year: the last bar 1924-01-20, the one before the year 1923-01-20.
  const ChartMarket market = Market(1000, 19191201);
  // Confirms the made-up calendar before the indexes are used: 1000 bars are 50 months of 20 days,
  // from December 1919 to January 1924.
  ASSERT_EQ(market.bars.back().fullDate, 19240120);
  const ChartRange year = LastYear(market);
  const std::size_t first = static_cast<std::size_t>(year.first);
  EXPECT_EQ(market.bars[first].fullDate, 19230201);
  // The same day a year earlier is left out, so the view starts at bar 760 and holds exactly
  // twelve months of 20 bars.
  EXPECT_EQ(market.bars[first - 1].fullDate, 19230120);
  EXPECT_EQ(year.first + year.count, 1000);
  EXPECT_EQ(year.count, 240);
}

TEST(ChartRangeTest, DatesPickTheirBars) {
  const ChartMarket market = Market(100);  // 2020-01-02 on, 20 a month
  const auto range = RangeOfDates(market, 20200201, 20200320);
  ASSERT_TRUE(range);
  // January starts on the 2nd and has 19 bars, so February begins at index 19; February and March
  // to the 20th are 40 bars.
  EXPECT_EQ(*range, (ChartRange{19, 40}));
  // Dates wholly after the last bar give no range at all, not an empty or a clamped one.
  EXPECT_FALSE(RangeOfDates(market, 20300101, 20301231));
  // Too few days for a view: the latest five that end there.
  EXPECT_EQ(*RangeOfDates(market, 20200103, 20200104), (ChartRange{0, 5}));
}

TEST(ChartSlotTest, OneSlotABarWhileTheyFitAndOneAColumnBeyond) {
  const ChartRect plot{10, 0, 400, 300};
  struct Case {
    ChartRange range;
    std::size_t bars;
  };
  // Two ranges with no more bars than the 400 columns, one of them starting in the middle of a
  // bar, and two with several bars to a column.
  for (const Case& c : {Case{{0, 40}, 100}, Case{{10.5, 400}, 1000}, Case{{0, 5000}, 5000}, Case{{123, 2500}, 9000}}) {
    const std::vector<ChartSlot> slots = SlotsInView(c.range, plot, c.bars);
    ASSERT_FALSE(slots.empty());
    // One more than the width is allowed because a fractional start cuts a bar at both ends:
    // {10.5, 400} touches bars 10 to 410, which are 401.
    EXPECT_LE(slots.size(), static_cast<std::size_t>(plot.width) + 1);
    // Every bar in view is in exactly one slot, in order, and the slots follow each other.
    EXPECT_EQ(slots.front().firstBar, static_cast<std::size_t>(std::floor(c.range.first)));
    // lastBar is inclusive, hence the + 1 against the rounded-up end of the range, which is held
    // to the number of bars in the file.
    EXPECT_EQ(slots.back().lastBar + 1,
              std::min(c.bars, static_cast<std::size_t>(std::ceil(c.range.first + c.range.count))));
    for (std::size_t s = 1; s < slots.size(); ++s) {
      EXPECT_EQ(slots[s].firstBar, slots[s - 1].lastBar + 1);
      EXPECT_GT(slots[s].center, slots[s - 1].center);
    }
    if (c.range.count <= plot.width) {
      for (const ChartSlot& slot : slots) EXPECT_EQ(slot.firstBar, slot.lastBar);
    }
  }
  // 40 bars on 400 pixels: each bar 10 pixels wide, centred in its cell.
  const std::vector<ChartSlot> slots = SlotsInView({0, 40}, plot, 100);
  ASSERT_EQ(slots.size(), 40u);
  EXPECT_EQ(slots[0].left, 10);
  EXPECT_EQ(slots[0].center, 15);
  EXPECT_EQ(slots[39].center, 405);
  // Bar 39 covers the pixels from 10 + 39 * 10 = 400 up to 410, so 404 belongs to it although it
  // lies left of the centre.
  EXPECT_EQ(BarAtX({0, 40}, plot, 404, 100), 39u);
}

// The texts of the labels, in order.
std::vector<std::string> Texts(const std::vector<ChartLabel>& labels) {
  std::vector<std::string> texts;
  for (const ChartLabel& label : labels) texts.push_back(label.text);
  return texts;
}

TEST(ChartLabelTest, TheCalendarFollowsTheZoomAndEveryCenturyComesFromTheYear) {
  // Two-digit years across a century: 97 to 01 seen in 2027 are 1997 to 2001.
  std::vector<ChartBar> bars;
  // Five years of 12 months with 21 days: 252 bars a year, 1260 in all. The ranges below are
  // counted in these.
  for (int yy : {97, 98, 99, 0, 1})
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 21; ++day) {
        ChartBar bar;
        bar.date = static_cast<float>(yy * 10000 + month * 100 + day);
        bars.push_back(bar);
      }
  // Read as the file is read: the century comes from FullYear.
  test::TempDir dir;
  std::string text;
  // Year 0 is written without leading zeros, so 2000-01-01 becomes 101 and the reader has to cope
  // with the short number. The prices are the same on every line, as the labels depend on dates
  // alone.
  for (const ChartBar& bar : bars) text += std::to_string(static_cast<long>(bar.date)) + " 1 2 0.5 1.5\n";
  test::WriteFile(dir / "CENT.DAT", text);
  ChartMarket market;
  // LoadChartMarket returns a problem on failure and nothing on success, so false here means
  // loaded.
  ASSERT_FALSE(LoadChartMarket(dir.path(), "CENT.DAT", kCurrentYear, market));
  ASSERT_EQ(market.bars.size(), bars.size());
  const ChartRect plot{0, 0, 800, 300};
  EXPECT_EQ(Texts(TimeLabels(market, WholeHistory(market.bars.size()), {0, 0, 300, 300}, 8)),
            (std::vector<std::string>{"1997", "1998", "1999", "2000", "2001"}));
  // Wider, every half year.
  EXPECT_EQ(Texts(TimeLabels(market, WholeHistory(market.bars.size()), plot, 8)),
            (std::vector<std::string>{"1997", "Jul", "1998", "Jul", "1999", "Jul", "2000", "Jul", "2001", "Jul"}));
  // One year in view: months, the year at its January.
  const std::vector<std::string> months = Texts(TimeLabels(market, {252, 252}, plot, 8));
  // The view starts at bar 252, the first one of 1998.
  EXPECT_EQ(months.front(), "1998");
  EXPECT_NE(std::find(months.begin(), months.end(), "Jun"), months.end());
  // Two months: every fifth bar, naming the month or the year where it changed since the label
  // before (bar 960 is 2000-10-16; bars 966 and 987 begin November and December, 1008 2001).
  EXPECT_EQ(Texts(TimeLabels(market, {960, 55}, plot, 8)),
            (std::vector<std::string>{"2000", "21", "Nov", "10", "15", "20", "Dec", "9", "14", "19", "2001"}));
}

TEST(ChartMarketTest, AFileWithoutPricesOrMissingIsAProblemNamingIt) {
  test::TempDir dir;
  // The file can be opened but has no line that reads as a price; this must be reported, not
  // returned as an empty market.
  test::WriteFile(dir / "EMPTY.DAT", "not a price\nnor this\n");
  ChartMarket market;
  const std::optional<Problem> empty = LoadChartMarket(dir.path(), "EMPTY.DAT", kCurrentYear, market);
  ASSERT_TRUE(empty);
  EXPECT_NE(ProblemText(*empty).find("EMPTY.DAT"), std::string::npos);
  const std::optional<Problem> missing = LoadChartMarket(dir.path(), "NONE.DAT", kCurrentYear, market);
  ASSERT_TRUE(missing);
  EXPECT_NE(ProblemText(*missing).find("NONE.DAT"), std::string::npos);
}

// The scene keeps a pointer to the market, so the market must outlive it; do not pass a temporary.
// What is not set here stays at the defaults, which the candle test relies on for its style and
// theme.
ChartScene SceneOf(const ChartMarket& market, ChartRange range) {
  ChartScene scene;
  scene.market = &market;
  scene.range = range;
  return scene;
}

TEST(ChartPainterTest, CandlesRiseHollowAndFallSolidOnePerSlot) {
  const ChartMarket market = Market(200);
  SurfaceRecord record;
  ChartGeometry geometry;
  {
    // The surface lives in this block alone, so that the record is read after the surface is gone,
    // when the count of unreleased pens is final.
    RecordingSurface surface(record, 800, 500, {8, 16, 0});
    geometry = PaintChart(surface, SceneOf(market, {100, 40}));
  }
  ASSERT_EQ(geometry.barSlots.size(), 40u);
  const Color rising = ChartColor(ChartTheme::Light, ChartInk::Rising);
  const Color falling = ChartColor(ChartTheme::Light, ChartInk::Falling);
  std::vector<int> hollow, solid;

  // A hollow body is an outline of five points, the four corners and the first again. The middle
  // of its first two points is the centre of the candle.
  for (const RecordedPolyline& line : record.polylines)
    if (line.pen.color == rising && line.points.size() == 5)
      hollow.push_back((line.points[0].x + line.points[1].x) / 2);
  for (const RecordedFill& fill : record.FillsOf(falling)) solid.push_back(fill.x + fill.width / 2);
  ASSERT_EQ(hollow.size(), 20u);  // bars 100, 102, ... rise
  ASSERT_EQ(solid.size(), 20u);
  // The view starts at the even bar 100, so the even slots hold rising bars and the odd ones
  // falling bars.
  for (std::size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(hollow[k], geometry.barSlots[2 * k].center);
    EXPECT_EQ(solid[k], geometry.barSlots[2 * k + 1].center);
  }
  // The falling body spans open to close on the scale.
  const ChartBar& bar = market.bars[101];
  // The first solid body is bar 101, which opens at 102 and closes at 101. The higher price is the
  // top of the body, and y grows downwards; the - 1 gives the last pixel row inside the fill.
  const RecordedFill body = record.FillsOf(falling)[0];
  EXPECT_EQ(body.y, static_cast<int>(std::floor(geometry.prices.ToY(PriceOf(bar.open), geometry.layout.prices))));
  EXPECT_EQ(body.y + body.height - 1,
            static_cast<int>(std::floor(geometry.prices.ToY(PriceOf(bar.close), geometry.layout.prices))));
  // Every pen made is released, and every clip is lifted again.
  EXPECT_EQ(record.pensLeft, 0);
  ASSERT_FALSE(record.clips.empty());
  // The last clip covers the whole surface again, so later drawing is not cut to a part of the
  // chart.
  EXPECT_EQ(record.clips.back(), (RecordedClip{0, 0, 800, 500}));
}

TEST(ChartPainterTest, MoreBarsThanColumnsDrawOneBarAColumnFromTheirHighsAndLows) {
  const ChartMarket market = Market(20000);
  ChartScene scene = SceneOf(market, WholeHistory(market.bars.size()));
  // In this style a bar has one vertical line, which lets the test count one per column.
  scene.options.style = ChartStyle::Ohlc;
  SurfaceRecord record;
  ChartGeometry geometry;
  {
    RecordingSurface surface(record, 1000, 400, {8, 16, 0});
    geometry = PaintChart(surface, scene);
  }
  ASSERT_LE(geometry.barSlots.size(), static_cast<std::size_t>(geometry.layout.prices.width));
  // Each column's vertical line runs from the highest high to the lowest low of its bars.
  std::size_t verticals = 0;
  for (const RecordedLine& line : record.lines) {
    // Grid and frame also have vertical lines, and one may fall on the centre of a slot, so they
    // are left out by colour before the position is looked up.
    if (line.x0 != line.x1 || line.pen.color == ChartColor(ChartTheme::Light, ChartInk::Grid) ||
        line.pen.color == ChartColor(ChartTheme::Light, ChartInk::Frame))
      continue;
    const auto slot = std::find_if(geometry.barSlots.begin(), geometry.barSlots.end(),
                                   [&](const ChartSlot& s) { return s.center == line.x0; });
    if (slot == geometry.barSlots.end()) continue;
    float high = 0, low = 1e9f;
    for (std::size_t i = slot->firstBar; i <= slot->lastBar; ++i)
      high = std::max(high, market.bars[i].high), low = std::min(low, market.bars[i].low);
    EXPECT_EQ(line.y0, static_cast<int>(std::floor(geometry.prices.ToY(PriceOf(high), geometry.layout.prices))));
    ++verticals;
  }
  // Guards the loop above, which would pass if no line had matched: there must be as many
  // verticals as slots.
  EXPECT_EQ(verticals, geometry.barSlots.size());
}

TEST(ChartPainterTest, TheReadoutTellsTheBarItsChangeAndTheSeriesShown) {
  const ChartMarket market = Market(100);
  // One entry for each bar, since the readout looks up the day by the index of its bar.
  std::vector<ChartDay> days(market.bars.size());
  days[42].known = true;
  days[42].values[static_cast<std::size_t>(ChartSeries::Rsi)] = 61.25f;
  days[42].values[static_cast<std::size_t>(ChartSeries::Ma9)] = 3216.0f;  // 100.5
  days[42].trendText = "Up";
  days[42].thirdLabel = "Market State:";
  days[42].third = "Bullish";
  days[42].outlook = "Sideways";
  days[42].stopLoss = "1.25";
  ChartScene scene = SceneOf(market, {0, 100});
  scene.days = &days;
  scene.options.overlays[static_cast<std::size_t>(ChartOverlay::Ma9)] = true;
  scene.options.panes = {ChartPane::Rsi};
  scene.options.verdicts = true;
  // Bar 42 is 4 March: 19 bars in January, 20 in February, then the fourth of March. Bar 41 closes
  // at 141, so the change is 143 - 141 = 2, and 2 / 141 is 1.42%. The stored average is divided by
  // 32 as a price, the RSI is shown as it is.
  EXPECT_EQ(ChartReadout(scene, 42),
            (std::vector<std::string>{"2020-03-04", "O 142  H 143.5  L 141.5  C 143", "Change +2 (+1.42%)", "MA9 100.5",
                                      "RSI 61.25", "General Trend: Up", "Market State: Bullish",
                                      "Short-term Outlook: Sideways", "Trailing Stop Loss: 1.25"}));
  // A day without values says so rather than showing a number.
  EXPECT_EQ(ChartReadout(scene, 41)[3], "MA9 -");
}

TEST(ChartPainterTest, AComparedMarketStartsAtTheCloseAndBreaksWhereItLacksADay) {
  const ChartMarket market = Market(30);
  // The same days but 10 and 11; its closes twice the first market's first close, rising 1% a day.
  std::vector<ChartBar> bars;
  for (std::size_t i = 0; i < market.bars.size(); ++i) {
    // Leaving out two days shifts the indexes: bar 10 of the other market is day 12 of the first.
    // The two must therefore be matched by date, not by position.
    if (i == 10 || i == 11) continue;
    ChartBar bar = market.bars[i];
    bar.close = static_cast<float>(2 * market.bars[0].close * (1 + 0.01 * static_cast<double>(i)));
    bars.push_back(bar);
  }
  const ChartMarket other = ChartMarketOfBars("OTHER", std::move(bars));
  ChartScene scene = SceneOf(market, {0, 30});
  scene.compare = &other;
  SurfaceRecord record;
  ChartGeometry geometry;
  {
    RecordingSurface surface(record, 800, 500, {8, 16, 0});
    geometry = PaintChart(surface, scene);
  }
  std::vector<RecordedPolyline> lines;
  for (const RecordedPolyline& line : record.polylines)
    if (line.pen.color == ChartColor(ChartTheme::Light, ChartInk::Compare)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);  // days 0 to 9, then 12 to 29
  EXPECT_EQ(lines[0].points.size(), 10u);
  EXPECT_EQ(lines[1].points.size(), 18u);
  const auto y = [&](double price) {
    return static_cast<int>(std::floor(geometry.prices.ToY(price, geometry.layout.prices)));
  };
  // The first close is 101 and the other market's is 202, so the other market is drawn at half its
  // price to start at the same point. On day 12 it has risen by 12% and is drawn at 101 * 1.12 =
  // 113.12, while the readout gives its real price.
  const double start = PriceOf(market.bars[0].close);
  EXPECT_EQ(lines[0].points[0], (SurfacePoint{geometry.barSlots[0].center, y(start)}));
  EXPECT_EQ(lines[1].points[0].x, geometry.barSlots[12].center);
  EXPECT_EQ(lines[1].points[0].y, y(start * static_cast<float>(2 * market.bars[0].close * 1.12) /
                                    static_cast<float>(2 * market.bars[0].close)));
  // The readout gives the compared market's close on the day, or a dash.
  EXPECT_EQ(ChartReadout(scene, 12).back(), "OTHER " + FormatC("%.6g", PriceOf(other.bars[10].close)));
  EXPECT_EQ(ChartReadout(scene, 11).back(), "OTHER -");
}

TEST(ChartHistoryTest, EachDayHasTheWalkForwardTestsVerdictsAndNeuralPrice) {
  // Without the real market files the test fails here; it is not skipped.
  ASSERT_TRUE(test::RealMarketsPresent());
  test::TempDir nets;
  test::WriteFile(nets / "SILVER.NET", FormatNetworkFile(nettest::UniformNetwork(0.05f, -2.0f, 2.0f)));
  BacktestOptions options;
  const BacktestMarket walked = WalkMarket(test::MarketsDir(), nets.path(), "SILVER.DAT", options);
  ASSERT_TRUE(walked.refusal.empty()) << walked.refusal;
  // Makes sure that the comparison below covers a long history and does not pass on a handful of
  // days.
  ASSERT_GT(walked.days.size(), 3000u);

  auto market = std::make_shared<ChartMarket>();
  ASSERT_FALSE(LoadChartMarket(test::MarketsDir(), "SILVER.DAT", kCurrentYear, *market));
  std::optional<Problem> problem;
  std::unique_ptr<NetworkStore> network = LoadChartNetwork(nets.path(), "SILVER", problem);
  ASSERT_NE(network, nullptr);
  // The limits are those the backtest was run with; other limits would change the verdicts on both
  // sides differently.
  ChartHistoryWalk walk(market, std::move(network), options.limits);
  const std::vector<ChartDay> days = ComputeChartHistory(walk, market->bars.size());
  ASSERT_EQ(walk.Days(), walked.days.size());
  for (std::size_t i = 0; i < walk.Days(); ++i) {
    // The walk counts days that have a window, while the history is indexed by bar; BarOfDay leads
    // from one to the other. The dates are compared first, so a shift shows up as such and not as
    // wrong verdicts.
    const std::size_t bar = walk.BarOfDay(i);
    const BacktestDay& expected = walked.days[i];
    const ChartDay& day = days[bar];
    ASSERT_TRUE(day.known);
    ASSERT_EQ(market->bars[bar].date, expected.date);
    EXPECT_EQ(day.trendText, expected.report.trend) << bar;
    EXPECT_EQ(day.third, expected.report.third) << bar;
    EXPECT_EQ(day.outlook, expected.report.outlook) << bar;
    EXPECT_EQ(day.stopLoss, expected.report.stopLoss) << bar;
    EXPECT_EQ(day.values[static_cast<std::size_t>(ChartSeries::NeuralPrice)], expected.neuralPrice) << bar;
  }
  // The days before the first whole window have no values.
  EXPECT_FALSE(days[walk.BarOfDay(0) - 1].known);
  // An unreadable network is a problem naming it, not a chart without its neural series.
  test::WriteFile(nets / "SILVER.NET", "not a network\n");
  EXPECT_EQ(LoadChartNetwork(nets.path(), "SILVER", problem), nullptr);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->file, "SILVER.NET");
  // No file is a normal case: no network and no problem. The variable still holds the problem of
  // the call before, so this also shows that it is cleared.
  EXPECT_EQ(LoadChartNetwork(nets.path(), "GOLD", problem), nullptr);  // none: no problem
  EXPECT_FALSE(problem);
}

TEST(ChartHistoryTest, ADayWhoseWindowHoldsValuesTooLargeIsLeftOutAsTheBacktestLeavesItOut) {
  ASSERT_TRUE(test::RealMarketsPresent());
  // SILVER with a price of 1e30 on its 300th line: the windows holding it are refused.
  std::istringstream lines(test::ReadFile(test::MarketsDir() + "/SILVER.DAT"));
  std::string text;
  int n = 0;
  // n counts from 0, so 299 is the 300th line. 1e30 still fits in a float, so the line can be read
  // as a price and is refused later, by the windows that contain it.
  for (std::string line; std::getline(lines, line); ++n)
    text += (n == 299 ? "130801 1e30 1e30 1e30 1e30" : line) + "\n";
  test::TempDir dir;
  test::WriteFile(dir / "SILVER.DAT", text);
  test::WriteFile(dir / "SILVER.NET", FormatNetworkFile(nettest::UniformNetwork(0.05f, -2.0f, 2.0f)));
  const BacktestMarket walked = WalkMarket(dir.path(), dir.path(), "SILVER.DAT", BacktestOptions{});
  ASSERT_TRUE(walked.refusal.empty()) << walked.refusal;
  // Without a day left out for this reason the comparison below would prove nothing.
  ASSERT_GT(walked.leftOut.valuesTooLarge, 0u);

  auto market = std::make_shared<ChartMarket>();
  ASSERT_FALSE(LoadChartMarket(dir.path(), "SILVER.DAT", kCurrentYear, *market));
  // No network is needed, as the test compares which days have values and not the values
  // themselves.
  ChartHistoryWalk walk(market, nullptr, ReportLimits{});
  const std::vector<ChartDay> days = ComputeChartHistory(walk, market->bars.size());
  std::vector<float> known;
  for (std::size_t bar = 0; bar < days.size(); ++bar)
    if (days[bar].known) known.push_back(market->bars[bar].date);
  std::vector<float> tested;
  for (const BacktestDay& day : walked.days) tested.push_back(day.date);
  // Comparing the whole lists of dates catches a day missing on either side as well as one too
  // many.
  EXPECT_EQ(known, tested);
  EXPECT_FALSE(days[299].known);
}

TEST(ChartHistoryTest, InSampleAreTheDaysOfTheTrainingRecordOrEveryDayWithoutOne) {
  ASSERT_TRUE(test::RealMarketsPresent());
  test::TempDir nets;
  const std::string net = nets / "SILVER.NET";
  test::WriteFile(net, FormatNetworkFile(nettest::UniformNetwork(0.05f, -2.0f, 2.0f)));
  auto market = std::make_shared<ChartMarket>();
  ASSERT_FALSE(LoadChartMarket(test::MarketsDir(), "SILVER.DAT", kCurrentYear, *market));
  std::optional<Problem> problem;
  ChartHistoryWalk walk(market, LoadChartNetwork(nets.path(), "SILVER", problem), ReportLimits{});
  ASSERT_TRUE(walk.HasNetwork());
  // First and last bar with values, both inclusive, in the form InSampleBars returns.
  const std::pair<std::size_t, std::size_t> everyDay{walk.BarOfDay(0), walk.BarOfDay(walk.Days() - 1)};

  // No record: every day with values.
  ChartInSample inSample = InSampleBars(*market, walk, net);
  EXPECT_FALSE(inSample.recorded);
  EXPECT_FALSE(inSample.problem);
  EXPECT_EQ(inSample.bars, everyDay);

  // A record: from its first sample's day to the last day a target used.
  TrainingRange range;
  range.network = "SILVER.NET";
  range.market = "SILVER.DAT";
  range.firstDate = market->bars[100].date;
  range.lastDate = market->bars[2000].date;
  // The target lies one bar after the last sample. Training has seen it, so the range expected
  // below ends at 2001 and not at 2000.
  range.lastTargetDate = market->bars[2001].date;
  // The checksum is taken from the text of the network file and ties the record to that one
  // network.
  range.networkChecksum = NetworkChecksum(test::ReadFile(net));
  test::WriteFile(TrainingRangePath(net), FormatTrainingRange(range));
  inSample = InSampleBars(*market, walk, net);
  EXPECT_TRUE(inSample.recorded);
  EXPECT_FALSE(inSample.problem);
  EXPECT_EQ(inSample.bars, (std::pair<std::size_t, std::size_t>{100, 2001}));

  // A record of another network is not believed: every day, and the problem told.
  test::WriteFile(net, FormatNetworkFile(nettest::UniformNetwork(0.25f, -2.0f, 2.0f)));
  // The network file now has other contents while the record beside it is unchanged, so the
  // checksums differ. The walk need not be built again, because the file is read anew by its path.
  inSample = InSampleBars(*market, walk, net);
  EXPECT_FALSE(inSample.recorded);
  ASSERT_TRUE(inSample.problem);
  EXPECT_EQ(inSample.bars, everyDay);

  // Without a network nothing is in sample.
  ChartHistoryWalk bare(market, nullptr, ReportLimits{});
  // The network file and its record still exist at this path; what counts is that the walk itself
  // has no network.
  EXPECT_FALSE(InSampleBars(*market, bare, net).bars);
}

}  // namespace
