// The chart widget as the user drives it: the wheel, a drag and the keys move its range, its
// candles stand where its geometry says, its crosshair reads what the file and the analysis of
// the file cut after that day say, and its panes fill in from the worker while the window's
// timers keep running. orvant-cli chart draws the same geometry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/CNumbers.h"
#include "core/AnalysisSession.h"
#include "core/MainMenu.h"
#include "desktop/ChartWidget.h"
#include "desktop/ChartWindow.h"
#include "platform/recording/RecordingSurface.h"
#include "tests/cli/JsonValue.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Sends real wheel, mouse, key and menu events to a chart widget or window and compares the result
// with the geometry functions, the market file's own text and runs of orvant-cli. One data
// directory, built on first use, serves all the tests, while saved chart settings are cleared at
// the start of each. A market has to be shown before its bars, range or geometry are read.
// Indicator values arrive later from a worker, so tests that compare them wait until as many days
// have arrived as were to be computed.
const char kMarket[] = "SILVER.DAT";

// A data directory with a copy of one real market and a network trained for it, made once.
class ChartData {
 public:
  // The static is constructed on the first call, so training runs once per process and only if a
  // test asks for the directory. The tests share these files, so one that needs a changed market
  // file writes it to a directory of its own.
  static ChartData& Get() {
    static ChartData data;
    return data;
  }
  std::string Data() const { return dir_ / "data"; }
  std::string Nets() const { return dir_ / "nets"; }
  std::string Root() const { return dir_.path(); }

 private:
  ChartData() {
    // The copies must be in place before the training below, which reads this directory. Single
    // quotes keep a path with spaces in one piece for the shell.
    test::RunCommand("mkdir -p '" + Data() + "' '" + Nets() + "' && cp '" + test::MarketsDir() + "/" + kMarket + "' '" +
                     test::MarketsDir() + "/CRUDE.DAT' '" + Data() + "'");
    std::string err;
    // Only kMarket gets a network; CRUDE.DAT is there as a second market to switch to, compare
    // with and list.
    const int status = test::RunCommand(std::string("'") + ORVANT_CLI + "' train --data '" + Data() + "' --nets '" +
                                            Nets() + "' " + kMarket + " >/dev/null",
                                        nullptr, &err);
    // A fatal ASSERT would not compile in a constructor because it returns a value, so a failed
    // training is reported here and the tests go on.
    EXPECT_EQ(status, 0) << err;
  }
  test::TempDir dir_;
};

// The chart window once it is shown; null, with a test failure, when it never is.
ChartWindow* ShownChartWindow() {
  ChartWindow* window = nullptr;
  // The lambda stores the window it finds through the captured reference. After a timeout the
  // pointer is still null, so callers must assert on it before using it.
  qtest::WaitUntil(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (auto* chart = qobject_cast<ChartWindow*>(widget); chart && chart->isVisible()) window = chart;
        return window != nullptr;
      },
      "the chart window");
  return window;
}

// Removing the group "chart" also removes every key below it. Without this, a range or market
// saved by one test, such as {500, 123}, would be what the next one opens on.
void ForgetCharts() {
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.remove("chart");
}

class ChartQtTest : public ::testing::Test {
 protected:
  // The fixed size keeps pixel offsets used by the tests, such as 600 pixels into the prices,
  // inside the plot. Waiting for exposure makes sure the widget is on screen before events are
  // sent to it.
  void SetUp() override {
    ForgetCharts();
    chart_.resize(1000, 600);
    chart_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart_));
  }
  // ShowMarket returns a problem on failure and nothing on success. The fatal assertion leaves
  // only this helper, so the calling test continues after a failure.
  void Show(const char* file = kMarket) {
    const std::optional<Problem> problem = chart_.ShowMarket(ChartData::Get().Data(), ChartData::Get().Nets(), file);
    ASSERT_FALSE(problem) << ProblemText(*problem);
  }
  // The condition also holds when there is nothing to compute, so call this after the market and
  // the options are set; otherwise it can return before the wanted values are even asked for.
  void WaitForValues() {
    ASSERT_TRUE(
        qtest::WaitUntil([&] { return chart_.DaysArrived() == chart_.DaysToCompute(); }, "the days' values", 20000));
  }
  // Computed afresh at each call. A rectangle kept from before a resize or a change of panes no
  // longer matches the widget.
  ChartRect Prices() const { return chart_.Geometry().layout.prices; }
  std::size_t Bars() const { return chart_.Market()->bars.size(); }

  ChartWidget chart_;
};

TEST_F(ChartQtTest, TheWheelZoomsAroundTheCursorADragPansAndTheKeysJump) {
  Show();
  const std::size_t bars = Bars();
  EXPECT_EQ(chart_.Range(), LastYear(*chart_.Market()));  // what a market opens on
  // A range away from both ends, so that the zoom and the drag are not held back by the first or
  // last bar.
  chart_.SetRange({1000, 400});
  const ChartRect prices = Prices();
  const int x = prices.x + prices.width / 4;
  // Taken before the event, because the same pixel is converted again with the new range
  // afterwards. At a quarter of the width the cursor is near bar 1100; the zoom leaves 340 bars,
  // so the range must start near 1100 - 85 = 1015.
  const double under = BarPositionAtX(chart_.Range(), prices, x);
  // One notch forward: 15% fewer bars, the bar under the cursor still under it.
  QWheelEvent wheel(QPointF(x, prices.y + 50), chart_.mapToGlobal(QPointF(x, prices.y + 50)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent returns after the widget has handled the event, so the new range can be read at
  // once.
  QApplication::sendEvent(&chart_, &wheel);
  EXPECT_DOUBLE_EQ(chart_.Range().count, 400 * 0.85);
  EXPECT_NEAR(BarPositionAtX(chart_.Range(), prices, x), under, 1e-9);

  // A drag to the left by 200 pixels brings later bars in: 200 pixels' worth of them.
  const ChartRange before = chart_.Range();
  const QPoint from(prices.x + 600, prices.y + 100);
  QTest::mousePress(&chart_, Qt::LeftButton, Qt::NoModifier, from);
  // Two moves show that the pan follows the total distance from the press. Adding up each move's
  // distance from the press would give 300 pixels instead of 200.
  QTest::mouseMove(&chart_, from - QPoint(100, 0));
  QTest::mouseMove(&chart_, from - QPoint(200, 0));
  QTest::mouseRelease(&chart_, Qt::LeftButton, Qt::NoModifier, from - QPoint(200, 0));
  EXPECT_NEAR(chart_.Range().first, before.first + 200 * before.count / prices.width, 1e-9);
  EXPECT_DOUBLE_EQ(chart_.Range().count, before.count);

  struct Key {
    int key;
    ChartRange expected;
  };
  const ChartRange r = chart_.Range();
  // The keys act on one widget in turn, so the order of the rows matters: Right undoes Left and
  // returns to r, Minus zooms out from r, Home shows the whole file, Plus zooms in on that, and
  // End moves the result to the last bar. With 1000 bars, End expects {150, 850}. The zoom centre
  // is half a pixel past the plot's middle: for a width of 900 it is 450.5 / 900 of the range.
  for (const Key& k :
       {Key{Qt::Key_Left, {r.first - r.count * 0.1, r.count}}, Key{Qt::Key_Right, {r.first, r.count}},
        Key{Qt::Key_Minus,
            ZoomAround(r, r.first + r.count * (0.5 * prices.width + 0.5) / prices.width, 1 / 0.85, bars)},
        Key{Qt::Key_Home, {0, double(bars)}},
        Key{Qt::Key_Plus, ZoomAround({0, double(bars)}, bars * (0.5 * prices.width + 0.5) / prices.width, 0.85, bars)},
        Key{Qt::Key_End, {bars - bars * 0.85, bars * 0.85}}}) {
    QTest::keyClick(&chart_, static_cast<Qt::Key>(k.key));
    EXPECT_NEAR(chart_.Range().first, k.expected.first, 1e-6) << QTest::toString(Qt::Key(k.key));
    EXPECT_NEAR(chart_.Range().count, k.expected.count, 1e-6) << QTest::toString(Qt::Key(k.key));
  }
  // A double click shows the last year.
  QTest::mouseDClick(&chart_, Qt::LeftButton, Qt::NoModifier, QPoint(prices.x + 100, prices.y + 100));
  EXPECT_EQ(chart_.Range(), LastYear(*chart_.Market()));
}

TEST_F(ChartQtTest, ThePriceAxisStretchesUnderADragAndFitsAgainOnADoubleClick) {
  Show();
  // The scale as fitted to the visible bars, kept as the reference for both the stretch and the
  // return to it.
  const ChartGeometry fitted = chart_.Geometry();
  const ChartRect axis = fitted.layout.priceAxis;
  const QPoint on(axis.x + axis.width / 2, axis.y + axis.height / 2);
  QTest::mousePress(&chart_, Qt::LeftButton, Qt::NoModifier, on);
  QTest::mouseMove(&chart_, on + QPoint(0, 60));
  QTest::mouseRelease(&chart_, Qt::LeftButton, Qt::NoModifier, on + QPoint(0, 60));
  const PriceScale stretched = chart_.Geometry().prices;
  // Down widens the range around its middle; the time axis stays.
  EXPECT_GT(stretched.high - stretched.low, (fitted.prices.high - fitted.prices.low) * 1.2);
  EXPECT_NEAR((stretched.high + stretched.low) / 2, (fitted.prices.high + fitted.prices.low) / 2, 1e-9);
  EXPECT_EQ(chart_.Range(), LastYear(*chart_.Market()));
  QTest::mouseDClick(&chart_, Qt::LeftButton, Qt::NoModifier, on);
  EXPECT_DOUBLE_EQ(chart_.Geometry().prices.high, fitted.prices.high);
  EXPECT_EQ(chart_.Range(), LastYear(*chart_.Market()));
}

TEST_F(ChartQtTest, APaneBorderDraggedUpGrowsThePaneBelowIt) {
  Show();
  ChartOptions options;
  options.panes = {ChartPane::Rsi, ChartPane::Momentum};
  chart_.SetOptions(options);
  // Read after SetOptions, since adding panes takes height from the prices and moves the borders.
  const ChartLayout before = chart_.Geometry().layout;
  const ChartRect rsi = before.panes[0].second;
  // Two pixels above the pane's top edge, which has to count as grabbing the border and not the
  // plot above it.
  const QPoint border(rsi.x + 200, rsi.y - 2);
  QTest::mousePress(&chart_, Qt::LeftButton, Qt::NoModifier, border);
  QTest::mouseMove(&chart_, border - QPoint(0, 40));
  QTest::mouseRelease(&chart_, Qt::LeftButton, Qt::NoModifier, border - QPoint(0, 40));
  const ChartLayout after = chart_.Geometry().layout;
  // The drag is 40 pixels and only 20 are demanded, so the test does not depend on exactly how the
  // height is shared out. The second check shows that the prices give up the room.
  EXPECT_GT(after.panes[0].second.height, rsi.height + 20);
  EXPECT_LT(after.prices.height, before.prices.height - 20);
  EXPECT_EQ(chart_.Range(), LastYear(*chart_.Market()));  // a resize is no pan
}

TEST_F(ChartQtTest, EachMarketKeepsItsStylePanesAndZoom) {
  Show();
  ChartOptions options;
  options.style = ChartStyle::Ohlc;
  options.logScale = true;
  options.panes = {ChartPane::Adx, ChartPane::PctR};
  // Overlays are switched by position: the enumerator's value is the index into the array.
  options.overlays[static_cast<std::size_t>(ChartOverlay::Stop)] = true;
  chart_.SetOptions(options);
  // Deliberately not the last year, so that finding it again cannot be mistaken for the range a
  // market opens on by default.
  chart_.SetRange({500, 123});
  // A market charted for the first time takes the options in use, and its last year.
  Show("CRUDE.DAT");
  EXPECT_EQ(chart_.Options(), options);
  EXPECT_EQ(chart_.Range(), LastYear(*chart_.Market()));
  ChartOptions crude;
  crude.panes = {ChartPane::Rsi};
  // CRUDE.DAT now differs from the first market. If the options were kept once for all markets,
  // going back would show the RSI pane alone.
  chart_.SetOptions(crude);
  Show();
  EXPECT_EQ(chart_.Options(), options);
  EXPECT_EQ(chart_.Range(), (ChartRange{500, 123}));
  // A new widget, as the next run of the program has, reads the same.
  ChartWidget another;
  ASSERT_FALSE(another.ShowMarket(ChartData::Get().Data(), ChartData::Get().Nets(), kMarket));
  EXPECT_EQ(another.Options(), options);
  EXPECT_EQ(another.Range(), (ChartRange{500, 123}));
  ASSERT_FALSE(another.ShowMarket(ChartData::Get().Data(), ChartData::Get().Nets(), "CRUDE.DAT"));
  EXPECT_EQ(another.Options(), crude);
}

TEST_F(ChartQtTest, EachCandleIsPaintedWhereTheGeometryPutsIt) {
  Show();
  chart_.SetRange({static_cast<double>(Bars() - 60), 60});
  const ChartGeometry geometry = chart_.Geometry();
  // One slot per bar at this zoom, so firstBar alone identifies the candle in each slot.
  ASSERT_EQ(geometry.barSlots.size(), 60u);
  // RGB32 pixels read back with full alpha, as qRgb makes them, so the colours can be compared
  // directly. Geometry coordinates are used as image pixels, which needs a device pixel ratio of
  // 1.
  const QImage image = chart_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const ChartTheme theme = chart_.Theme();
  const auto rgb = [](Color c) { return qRgb(c.r, c.g, c.b); };
  int rising = 0, falling = 0;
  for (const ChartSlot& slot : geometry.barSlots) {
    const ChartBar& bar = chart_.Market()->bars[slot.firstBar];
    // Rounding down gives the pixel row that contains the position: 120.7 lies in row 120.
    const int yOpen = static_cast<int>(std::floor(geometry.prices.ToY(PriceOf(bar.open), geometry.layout.prices)));
    const int yClose = static_cast<int>(std::floor(geometry.prices.ToY(PriceOf(bar.close), geometry.layout.prices)));
    const int yHigh = static_cast<int>(std::floor(geometry.prices.ToY(PriceOf(bar.high), geometry.layout.prices)));
    // The wick's top pixel is the candle's colour; so is a falling body's middle.
    const Color ink = ChartColor(theme, bar.close >= bar.open ? ChartInk::Rising : ChartInk::Falling);
    EXPECT_EQ(image.pixel(slot.center, yHigh), rgb(ink)) << "bar " << slot.firstBar;
    // A bar that closes where it opened counts as rising, as in the choice of ink above. The
    // middle is checked only for falling bars, since a rising body is hollow.
    if (bar.close < bar.open) {
      EXPECT_EQ(image.pixel(slot.center, (yOpen + yClose) / 2), rgb(ink)) << "bar " << slot.firstBar;
      ++falling;
    } else {
      ++rising;
    }
  }
  // Without both kinds among the 60 bars, one of the checks above would never have run.
  EXPECT_GT(rising, 0);
  EXPECT_GT(falling, 0);
}

// The lines of the market file, as written.
std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  // getline removes only the newline. A carriage return stays in the string, so adding "\n" again
  // restores the line's bytes.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text goes through float before it is printed, so it is rounded like a price held as a float.
// Six significant digits without trailing zeros turn "5.2500" into "5.25".
std::string Six(const std::string& number) {
  return FormatC("%.6g", static_cast<double>(std::strtof(number.c_str(), nullptr)));
}
std::string SixOfFloat(float value) { return FormatC("%.6g", static_cast<double>(value)); }

// Guards against looking ahead: a value shown for a past day that made use of later bars would
// differ from the one computed from a file ending on that day.
TEST_F(ChartQtTest, TheCrosshairReadsTheFilesBarAndTheAnalysisOfTheFileCutAfterIt) {
  Show();
  ChartOptions options;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Ma9)] = true;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Neural)] = true;
  options.panes = {ChartPane::Rsi, ChartPane::PctK, ChartPane::Adx, ChartPane::Neural};
  options.verdicts = true;
  chart_.SetOptions(options);
  WaitForValues();
  // The trainer recorded what the network saw: the days it held out for its test are not in
  // sample.
  const ChartScene scene = chart_.Scene();
  EXPECT_TRUE(scene.inSampleRecorded);
  ASSERT_TRUE(scene.inSample);
  // More than 100 bars must follow the in-sample span: with 1000 bars it may end at 899 at the
  // latest.
  EXPECT_LT(scene.inSample->second + 100, Bars());
  const std::vector<std::string> lines = FileLines(ChartData::Get().Data() + "/" + kMarket);
  // Going back 1 gives the last bar, whose cut file is the whole file. The other two leave out the
  // last 36 and 399 lines.
  for (const std::size_t back : {1, 37, 400}) {
    const std::size_t bar = Bars() - back;
    // For the last bar this asks for a range running past the end of the file. The cursor's x
    // below is therefore computed from Range() as the widget holds it, not from the numbers passed
    // here.
    chart_.SetRange({static_cast<double>(bar) - 30, 60});
    const ChartGeometry geometry = chart_.Geometry();
    QTest::mouseMove(&chart_,
                     QPoint(CenterOfBar(chart_.Range(), geometry.layout.prices, bar), geometry.layout.prices.y + 40));
    const std::vector<std::string> readout = chart_.Readout();
    // Makes the fixed indexes and the begin() + 3 below valid.
    ASSERT_GE(readout.size(), 12u);
    // Every line of this file is a bar: bar k is line k.
    std::istringstream fields(lines[bar]);
    std::string date, open, high, low, close;
    fields >> date >> open >> high >> low >> close;
    // The readout has the date as YYYY-MM-DD, the file as YYMMDD without leading zeros.
    // "2005-01-03" gives "050103", and the file's "50103" is padded to the same. The date must
    // have at most six digits, or the padding length would wrap around.
    EXPECT_EQ(readout[0].substr(2, 2) + readout[0].substr(5, 2) + readout[0].substr(8, 2),
              std::string(6 - date.size(), '0') + date);
    EXPECT_EQ(readout[1], "O " + Six(open) + "  H " + Six(high) + "  L " + Six(low) + "  C " + Six(close));

    // The analysis of the file cut right after that day's line.
    test::TempDir cut;
    std::string text;
    // The day under the crosshair is included, so it becomes the last row of the analysis.
    for (std::size_t l = 0; l <= bar; ++l) text += lines[l] + "\n";
    test::WriteFile(cut / kMarket, text);
    test::RunCommand("mkdir '" + (cut / "out") + "'");
    std::string json, err;
    // The dash sends the JSON to standard output, where it is captured. The run uses the shared
    // networks and the market's usual file name, so the same trained network serves both sides.
    test::RunCommand(std::string("'") + ORVANT_CLI + "' analyze --data '" + cut.path() + "' --nets '" +
                         ChartData::Get().Nets() + "' --out '" + (cut / "out") + "' --json - " + kMarket,
                     &json, &err);
    const std::optional<jsontest::Value> parsed = jsontest::Reader(json).Parse();
    ASSERT_TRUE(parsed) << err;
    const jsontest::Value& market = (*parsed)["markets"][0];
    // The row count is kept as text and counts from one: "500" rows make 499 the index of the last
    // day.
    const std::size_t last = static_cast<std::size_t>(std::stoi(market["rows"].text)) - 1;
    const jsontest::Value& row = market["matrix"][last];
    const auto cell = [&](int column) {
      return std::strtof(row[static_cast<std::size_t>(column)].text.c_str(), nullptr);
    };
    const jsontest::Value& report = market["basic_report"];
    // In the readout's order: overlays, panes, then verdicts, with three entries for the ADX pane.
    // MA9 is the matrix cell divided by 32, so a cell of 1600 reads 50, and the neural price goes
    // through PriceOf; the other numbers are compared as they stand.
    const std::vector<std::string> expected = {
        "MA9 " + SixOfFloat(cell(col::ma9) / 32.0f),
        "Neural price " + FormatC("%.6g", PriceOf(cell(col::neural_price))),
        "RSI " + SixOfFloat(cell(col::rsi)),
        "%K " + SixOfFloat(cell(col::k_pct)),
        "ADX " + SixOfFloat(cell(col::adx)),
        "PDI " + SixOfFloat(cell(col::ave_pdi)),
        "NDI " + SixOfFloat(cell(col::ave_ndi)),
        "Neural index " + SixOfFloat(cell(col::neural)),
        "General Trend: " + report["trend"].text,
        report["third_label"].text + " " + report["third"].text,
        "Short-term Outlook: " + report["outlook"].text,
        "Trailing Stop Loss: " + report["stop_loss"].text,
    };
    // The first three entries are skipped; the date and the prices among them were checked above.
    // Comparing whole vectors also catches an extra or missing entry.
    EXPECT_EQ(std::vector<std::string>(readout.begin() + 3, readout.end()), expected) << "bar " << bar;
  }
}

TEST_F(ChartQtTest, ThePanesFillInFromTheWorkerWhileTheWindowsTimersRun) {
  int ticks = 0, ticksWhileComputing = 0;
  std::vector<std::size_t> deliveries;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (chart_.DaysArrived() < chart_.DaysToCompute()) ++ticksWhileComputing;
  });
  // Connected before the market is shown, so no delivery is missed. Changed can be emitted without
  // new days, so a count is stored only when it differs from the last one: 0, 0, 200, 200, 400 is
  // kept as 0, 200, 400.
  QObject::connect(&chart_, &ChartWidget::Changed, [&] {
    if (deliveries.empty() || deliveries.back() != chart_.DaysArrived()) deliveries.push_back(chart_.DaysArrived());
  });
  timer.start(1);
  ChartOptions options;
  options.panes = {ChartPane::Rsi, ChartPane::Momentum};
  chart_.SetOptions(options);
  Show();
  // The prices are there before any value.
  ASSERT_GT(chart_.DaysToCompute(), 1000u);
  // Checked right after Show, before the test waits and lets events through.
  EXPECT_EQ(chart_.DaysArrived(), 0u);
  EXPECT_FALSE(chart_.Geometry().barSlots.empty());
  WaitForValues();
  timer.stop();
  // The values came in many deliveries, the latest days first, and the window's timer kept
  // firing meanwhile.
  EXPECT_GT(deliveries.size(), 5u);
  // A tick between the start and the last delivery is possible only if the computation leaves the
  // window's thread free.
  EXPECT_GT(ticksWhileComputing, 0);
  const ChartScene scene = chart_.Scene();
  std::size_t known = 0;
  // Counts the days that really hold values, so a day delivered twice could not make up for one
  // that never came.
  for (const ChartDay& day : *scene.days) known += day.known ? 1 : 0;
  EXPECT_EQ(known, chart_.DaysToCompute());
  EXPECT_TRUE(scene.status.empty());
}

// The rectangles filled with `fill` and the lines of `stroke`, as an SVG of QSvgGenerator's
// writes them.
struct SvgShapes {
  std::vector<RecordedFill> rects;
  std::vector<std::vector<SurfacePoint>> lines;
};

SvgShapes ReadSvg(const std::string& svg, Color fill, Color stroke) {
  SvgShapes shapes;
  // Builds the attribute text to look for: Color{255, 0, 0} becomes fill="#ff0000" with opacity 1,
  // so translucent fills are not collected.
  const QString fillName = QString::asprintf("fill=\"#%02x%02x%02x\" fill-opacity=\"1\"", fill.r, fill.g, fill.b);
  const QString strokeName = QString::asprintf("stroke=\"#%02x%02x%02x\"", stroke.r, stroke.g, stroke.b);
  QString group;
  const QRegularExpression rect("<rect x=\"(-?\\d+)\" y=\"(-?\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\"");
  const QRegularExpression polyline("<polyline [^>]*points=\"([^\"]*)\"");
  for (const QString& line : QString::fromStdString(svg).split('\n')) {
    // Colours stand on the group and not on the shape, so the group opened last decides whether
    // the shapes after it are wanted. This relies on each element being on a line of its own.
    if (line.startsWith("<g ")) group = line;
    if (const auto m = rect.match(line); m.hasMatch() && group.contains(fillName))
      shapes.rects.push_back(
          {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), fill});
    if (const auto m = polyline.match(line); m.hasMatch() && group.contains(strokeName)) {
      std::vector<SurfacePoint> points;
      // Points come as "3,4 5,6 ". Skipping empty parts matters for a trailing space, which would
      // otherwise give a part without a second coordinate.
      for (const QString& point : m.captured(1).split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = point.split(',');
        points.push_back({xy[0].toInt(), xy[1].toInt()});
      }
      shapes.lines.push_back(points);
    }
  }
  return shapes;
}

TEST_F(ChartQtTest, OrvantCliChartDrawsTheWidgetsGeometry) {
  Show();
  ChartOptions options;
  options.panes = {ChartPane::Rsi};
  options.verdicts = true;
  chart_.SetOptions(options);
  // The same days as the --from and --to of the command below; both sides must cover the same bars
  // for the shapes to agree.
  const std::optional<ChartRange> range = RangeOfDates(*chart_.Market(), 20230301, 20230630);
  ASSERT_TRUE(range);
  chart_.SetRange(*range);
  WaitForValues();
  chart_.resize(900, 500);
  QTest::mouseMove(&chart_, QPoint(899, 499));  // no crosshair over the plots
  ChartScene scene = chart_.Scene();
  scene.crosshair.reset();
  SurfaceRecord record;
  {
    // The widget's scene is painted on a surface that records the calls, at the size the command
    // is given, so no image has to be compared.
    RecordingSurface surface(record, 900, 500, {8, 16, 0});
    PaintChart(surface, scene);
  }
  test::TempDir out;
  std::string err;
  ASSERT_EQ(test::RunCommand(std::string("'") + ORVANT_CLI + "' chart --data '" + ChartData::Get().Data() +
                                 "' --from 2023-03-01 --to 2023-06-30 --panes rsi --verdicts --size 900x500 --svg '" +
                                 (out / "chart.svg") + "' " + kMarket,
                             nullptr, &err),
            0)
      << err;
  // Both sides are filtered by the light theme's inks, so the comparison needs the widget to be in
  // the light theme too.
  const Color falling = ChartColor(ChartTheme::Light, ChartInk::Falling);
  const Color rising = ChartColor(ChartTheme::Light, ChartInk::Rising);
  SvgShapes svg = ReadSvg(test::ReadFile(out / "chart.svg"), falling, rising);
  // The candles alone: the shapes over the prices (the RSI line below them has the rising ink).
  const int bottom = chart_.Geometry().layout.prices.Bottom();
  std::erase_if(svg.lines, [&](const std::vector<SurfacePoint>& points) { return points[0].y >= bottom; });
  // The falling bodies, rectangle for rectangle.
  ASSERT_FALSE(svg.rects.empty());
  // Not sorted, so the bodies must also be drawn in the same order.
  EXPECT_EQ(svg.rects, record.FillsOf(falling));
  // The rising candles' wicks and hollow bodies, line for line (the recording keeps lines and
  // polylines apart, so both sides are compared in one order).
  std::vector<std::vector<SurfacePoint>> lines;
  // A single line is stored as a polyline of two points, the form in which ReadSvg returns its
  // shapes.
  for (const RecordedLine& l : record.lines)
    if (l.pen.color == rising && l.y0 < bottom) lines.push_back({{l.x0, l.y0}, {l.x1, l.y1}});
  for (const RecordedPolyline& p : record.polylines)
    if (p.pen.color == rising && p.points[0].y < bottom) lines.push_back(p.points);
  // Orders by the first point that differs, x before y: a line from (3, 9) comes before one from
  // (4, 1). Points that tie in this order are equal, so two sorted lists match exactly when they
  // hold the same lines.
  const auto order = [](const std::vector<SurfacePoint>& a, const std::vector<SurfacePoint>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](SurfacePoint p, SurfacePoint q) {
      return std::pair(p.x, p.y) < std::pair(q.x, q.y);
    });
  };
  std::sort(lines.begin(), lines.end(), order);
  std::sort(svg.lines.begin(), svg.lines.end(), order);
  // Keeps two nearly empty lists from passing as equal.
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(svg.lines, lines);
}

TEST_F(ChartQtTest, ExportsWriteEachFormatAtTheSizeAskedAndImagesFollowThePixelRatio) {
  Show();
  test::TempDir out;
  for (const auto& [name, format] :
       {std::pair{"c.png", PictureFormat::Png}, {"c.svg", PictureFormat::Svg}, {"c.pdf", PictureFormat::Pdf}}) {
    const std::optional<Problem> problem = chart_.Export(out / name, format, QSize(640, 400));
    ASSERT_FALSE(problem) << ProblemText(*problem);
  }
  EXPECT_EQ(QImage(QString::fromStdString(out / "c.png")).size(), QSize(640, 400));
  EXPECT_NE(test::ReadFile(out / "c.svg").find("viewBox=\"0 0 640 400\""), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // of the prefix.
  EXPECT_EQ(test::ReadFile(out / "c.pdf").rfind("%PDF", 0), 0u);
  // A directory that is not there is a problem naming the file, and nothing is written.
  const std::optional<Problem> refused = chart_.Export(out / "none/c.png", PictureFormat::Png, QSize(640, 400));
  ASSERT_TRUE(refused);
  EXPECT_NE(ProblemText(*refused).find("c.png"), std::string::npos);

  // The size is given in logical pixels and the image has twice as many each way: 300 x 200
  // becomes 600 x 400.
  const QImage twice = chart_.Image(QSize(300, 200), 2.0);
  EXPECT_EQ(twice.size(), QSize(600, 400));
  EXPECT_EQ(twice.devicePixelRatio(), 2.0);
}

TEST(ChartWindowQtTest, ThePickerListsTheDirectorysMarketsAndSaysSoWhenThereAreNone) {
  ForgetCharts();
  ChartWindow window(ChartData::Get().Data(), ChartData::Get().Nets());
  ASSERT_EQ(window.Picker()->count(), 2);
  // With the settings cleared, the window starts on the first market listed.
  EXPECT_EQ(window.Picker()->itemText(0), "CRUDE.DAT");
  EXPECT_EQ(window.Chart()->Market()->file, "CRUDE.DAT");
  EXPECT_TRUE(window.Pick(kMarket));
  EXPECT_EQ(window.Chart()->Market()->file, kMarket);
  EXPECT_FALSE(window.Pick("NONE.DAT"));
  // A market compared stays compared when another is picked.
  window.findChild<QComboBox*>("compare")->setCurrentText("CRUDE.DAT");
  ASSERT_NE(window.Chart()->Scene().compare, nullptr);
  // Charts the compared market itself and then goes back, so the choice must survive that case
  // too.
  EXPECT_TRUE(window.Pick("CRUDE.DAT"));
  EXPECT_TRUE(window.Pick(kMarket));
  ASSERT_NE(window.Chart()->Scene().compare, nullptr);
  EXPECT_EQ(window.Chart()->Scene().compare->file, "CRUDE.DAT");
  // The market charted last is where the next window starts.
  ChartWindow again(ChartData::Get().Data(), ChartData::Get().Nets());
  // CRUDE.DAT is first in the list, so opening on kMarket can come only from the saved setting.
  EXPECT_EQ(again.Chart()->Market()->file, kMarket);

  test::TempDir empty;
  ChartWindow none(empty.path(), empty.path());
  EXPECT_EQ(none.Picker()->count(), 0);
  EXPECT_EQ(none.Note(), QString::fromStdString("The data directory " + empty.path() + " holds no market files."));
}

TEST(ChartWindowQtTest, ReportsChartOpensTheWindowOnTheProgramsDataDirectory) {
  ForgetCharts();
  qtest::Program program;
  ChartWindow::InstallCommand(*program.frame);
  // The directories are set after the command is installed, so it must look them up when it is
  // triggered.
  program.state.paths.dataDir = ChartData::Get().Data();
  program.state.paths.netsDir = ChartData::Get().Nets();
  EXPECT_TRUE(program.frame->GetMenu()->IsEnabled(CM_CHART));
  program.Trigger(CM_CHART);
  ChartWindow* window = ShownChartWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Picker()->count(), 2);
  ASSERT_NE(window->Chart()->Market(), nullptr);
  // Chosen again, the one window comes up.
  program.Trigger(CM_CHART);
  int windows = 0;
  // Hidden windows are counted as well, so a second one that was created but not shown would be
  // noticed.
  for (QWidget* widget : QApplication::topLevelWidgets()) windows += qobject_cast<ChartWindow*>(widget) ? 1 : 0;
  EXPECT_EQ(windows, 1);
  window->close();
}

TEST(ChartWindowQtTest, MarketOverviewsChartClosesTheTableAndChartsTheHighlightedMarket) {
  ForgetCharts();
  qtest::Program program;
  ChartWindow::InstallCommand(*program.frame);
  program.state.paths.dataDir = ChartData::Get().Data();
  program.state.paths.netsDir = ChartData::Get().Nets();
  AnalysisSession& session = program.frame->Session();
  session.Select({"CRUDE.DAT", kMarket});
  ASSERT_TRUE(session.Preprocess().problems.empty());
  // The session was changed directly, so the frame has to be brought up to date before its menu
  // command is used.
  program.frame->ShowSessionState();
  bool chartWasOffered = false;
  // Registered before the trigger, because the dialog blocks inside Trigger until it is closed. An
  // ASSERT in here leaves only the handler, so the results are checked again afterwards.
  qtest::WhenModal("Market Overview", [&](QWidget& dialog) {
    auto* table = dialog.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    auto* chart = dialog.findChild<QPushButton*>("chart");
    ASSERT_NE(chart, nullptr);
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 0)->text() == "SILVER") table->setCurrentCell(r, 0);
    // Read before the click, which closes the dialog.
    chartWasOffered = chart->isEnabled();
    chart->click();
  });
  program.Trigger(CM_OVERVIEW);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(chartWasOffered);
  ChartWindow* window = ShownChartWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Chart()->Market(), nullptr);
  EXPECT_EQ(window->Chart()->Market()->file, kMarket);
  window->close();
}

TEST(ChartWindowQtTest, CopyPutsTheChartOnTheClipboard) {
  ForgetCharts();
  ChartWindow window(ChartData::Get().Data(), ChartData::Get().Nets());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Otherwise an image already on the clipboard could pass for the copy.
  QApplication::clipboard()->clear();
  ASSERT_TRUE(qtest::ClickButton(window, "Copy"));
  const QImage copied = QApplication::clipboard()->image();
  // The copy is in device pixels: a 900 x 500 chart at ratio 2 gives 1800 x 1000.
  EXPECT_EQ(copied.size(), window.Chart()->size() * window.Chart()->devicePixelRatioF());
  // The chart's own background, not an empty image.
  const Color background = ChartColor(window.Chart()->Theme(), ChartInk::Background);
  EXPECT_EQ(copied.pixel(copied.width() / 2, 2), qRgb(background.r, background.g, background.b));
}

}  // namespace
