// The road through the real windows continues to the views of the Reports menu: Graphs...
// with series ticked and the graph painted on screen, and Correlation... with a pair.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QToolTip>
#include <filesystem>
#include <sstream>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "platform/qt/ImageExport.h"
#include "platform/qt/QPainterSurface.h"
#include "platform/qt/QtDrawingArea.h"
#include "reports/CorrelationChart.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "reports/GraphLookup.h"
#include "reports/GraphMarketPickerDialog.h"
#include "reports/GraphSeriesDialog.h"
#include "reports/MarketGraph.h"
#include "reports/MarketGraphDialog.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* const kMarkets[] = {"SILVER.DAT", "CRUDE.DAT"};

// How many pixels of `image` have the colour `rgb`.
int PixelsOf(const QImage& image, QRgb rgb) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
  return count;
}

// The picture on drawing control `id` once it shows a pixel of `rgb`, waiting for the paint
// that follows the dialog's showing (2 seconds at most).
QImage PictureWith(QWidget& dialog, ControlId id, QRgb rgb) {
  auto* area = qobject_cast<QtDrawingArea*>(qtest::Control(dialog, id));
  if (area == nullptr) return {};
  QElapsedTimer timer;
  timer.start();
  while (PixelsOf(area->Picture(), rgb) == 0 && timer.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return area->Picture();
}

// The surface paints whole pixels: no antialiasing, lines without their end point, a wide pen
// centred on its line, and text on its own white cell in the 8 x 16 font.
TEST(QPainterSurfaceTest, PaintsWholePixelsInTheFixedFont) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::gray);
  {
    QPainterSurface surface(&image, 40, 40);
    const TextMetrics metrics = surface.SelectFixedFont();
    EXPECT_EQ(metrics.tmAveCharWidth, 8);
    EXPECT_EQ(metrics.tmHeight + metrics.tmExternalLeading, 16);
    surface.MoveTo(5, 0);
    surface.LineTo(5, 5);  // the default pen: black, 1 pixel
    const int red = surface.CreatePen(3, {125, 0, 0});
    surface.SelectPen(red);
    surface.MoveTo(20, 2);
    surface.LineTo(20, 10);
    surface.MoveTo(0, 30);
    surface.LineTo(40, 30);
    surface.SetTextColor({0, 0, 255});
    surface.TextOut(10, 24, "0");  // over the red line
    surface.DeletePen(red);
  }
  EXPECT_EQ(image.pixel(30, 5), qRgb(255, 255, 255));  // cleared to white
  for (int y = 0; y < 5; ++y) EXPECT_EQ(image.pixel(5, y), qRgb(0, 0, 0)) << y;
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));  // the end point
  EXPECT_EQ(image.pixel(4, 2), qRgb(255, 255, 255));
  for (int x : {19, 20, 21}) EXPECT_EQ(image.pixel(x, 9), qRgb(125, 0, 0)) << x;
  EXPECT_EQ(image.pixel(22, 5), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(20, 10), qRgb(255, 255, 255));
  // Only the four colours painted: no blended pixel anywhere.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      EXPECT_TRUE(c == 0xFFFFFF || c == 0 || c == 0x7D0000 || c == 0x0000FF) << x << "," << y;
    }
  // The text's cell (x 10 to 17, y 24 to 39) hides the red line; the line goes on beside it.
  EXPECT_GT(PixelsOf(image.copy(10, 24, 8, 16), qRgb(0, 0, 255)), 0);
  EXPECT_EQ(PixelsOf(image.copy(10, 24, 8, 16), qRgb(125, 0, 0)), 0);
  EXPECT_EQ(image.pixel(18, 30), qRgb(125, 0, 0));
}

TEST(ImageExportTest, AFailedWriteLeavesNoFileAndSaysWhy) {
  test::TempDir dir;
  std::optional<Problem> refused =
      WritePicture(dir / "missing/picture.png", PictureFormat::Png, 20, 20, [](QPainter&) {});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, ProblemKind::FileNotWritten);
  EXPECT_EQ(refused->file, dir / "missing/picture.png");
  EXPECT_FALSE(refused->detail.empty());
  EXPECT_FALSE(fs::exists(dir / "missing"));
  test::WriteFile(dir / "old.svg", "old");
  refused = WritePicture(dir / "old.svg", PictureFormat::Svg, 0, 20, [](QPainter&) {});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(ProblemText(*refused), "Could not write " + dir / "old.svg" + ": the picture has no pixels.");
  EXPECT_EQ(test::ReadFile(dir / "old.svg"), "old");
  refused = WritePicture(dir / "old.svg", PictureFormat::Svg, 20, 20, [](QPainter&) {});
  EXPECT_EQ(refused, std::nullopt) << ProblemText(*refused);
  EXPECT_NE(test::ReadFile(dir / "old.svg").find("<svg"), std::string::npos);
}

class GraphsQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RealMarketsPresent());
    for (const char* sub : {"nets", "out"}) fs::create_directory(base_ / sub);
    cwd_ = std::make_unique<test::ScopedCwd>(base_.path());
    program_ = std::make_unique<qtest::Program>();
    ProgramState& state = program_->state;
    state.paths.dataDir = test::MarketsDir();
    state.paths.netsDir = base_ / "nets";
    state.paths.outputDir = base_ / "out";
    std::vector<std::string> files;
    for (const char* market : kMarkets) {
      const std::string name = std::string(market).substr(0, std::string(market).find('.'));
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
      files.push_back(market);
    }
    SetMarketList(state, files);
    program_->frame->SelectionConfirmed();
    for (int step : {CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS}) {
      qtest::WhenModal("Information", [](QWidget& box) { qtest::AcceptMessage(box); });
      program_->Trigger(step);
      ASSERT_TRUE(qtest::ModalsHandled()) << step;
    }
  }
  void TearDown() override {
    program_.reset();
    cwd_.reset();
  }

  test::TempDir base_;
  std::unique_ptr<test::ScopedCwd> cwd_;
  std::unique_ptr<qtest::Program> program_;
};

TEST_F(GraphsQtTest, GraphsWithSeriesTickedPaintsTheMarketGraph) {
  QStringList listed;
  QString chosen, graphName;
  QImage picture;
  using Picker = GraphMarketPickerControl;
  qtest::WhenModal("Select Market to Plot", [&](QWidget& dialog) {
    listed = qtest::ListItems(dialog, Picker::Markets);
    EXPECT_FALSE(qtest::Control(dialog, Picker::Attributes)->isEnabled());
    ASSERT_TRUE(qtest::SelectText(dialog, Picker::Markets, "SILVER.DAT"));
    qtest::Click(dialog, Picker::Select);
    chosen = qtest::Text(dialog, Picker::Chosen);
    qtest::Click(dialog, Picker::Attributes);
    EXPECT_EQ(qtest::Text(dialog, Picker::Chosen), "");  // "Exit" of GRAPHS clears the choice
    qtest::ClickButton(dialog, "Cancel");
  });
  qtest::WhenModal("GRAPHS", [&](QWidget& graphs) {
    qtest::Click(graphs, SeriesBox(Series::Pdi));
    qtest::Click(graphs, SeriesBox(Series::Ma9));
    qtest::Click(graphs, GraphSeriesControl::View);
    qtest::ClickButton(graphs, "Exit");
  });
  qtest::WhenModal("Market Graph", [&](QWidget& graph) {
    graphName = qtest::Text(graph, MarketGraphControl::Market);
    picture = PictureWith(graph, MarketGraphControl::Plot, qRgb(255, 0, 255));
    qtest::ClickButton(graph, "Exit");
  });
  program_->Trigger(CM_GRAPHS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(listed, (QStringList{"SILVER.DAT", "CRUDE.DAT"}));
  EXPECT_EQ(chosen, "SILVER.DAT");
  EXPECT_EQ(graphName, "SILVER.DAT");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(PixelsOf(picture, qRgb(125, 0, 0)), 29 * 3 * 10);  // the price bars, 3 pixels wide
  EXPECT_GT(PixelsOf(picture, qRgb(0, 255, 0)), 28);           // PDI and its label
  EXPECT_GT(PixelsOf(picture, qRgb(255, 0, 255)), 28);         // 9 MA and its label
  EXPECT_EQ(PixelsOf(picture, qRgb(0, 0, 255)), 0);            // NDI was not ticked
  EXPECT_EQ(program_->state.MarketName, "      ");             // cut to "SILVER" by the paint, blanked by Cancel
}

TEST_F(GraphsQtTest, CorrelationWithAPairShowsBothChartsAndThePercent) {
  QString upperName, lowerName, percent;
  QImage upper, lower;
  using Picker = CorrelationPickerControl;
  using Chart = CorrelationChartControl;
  qtest::WhenModal("Correlation", [&](QWidget& picker) {
    EXPECT_EQ(qtest::ListItems(picker, Picker::Markets), (QStringList{"SILVER", "CRUDE"}));
    ASSERT_TRUE(qtest::SelectText(picker, Picker::Markets, "SILVER"));
    qtest::Click(picker, Picker::Use);
    ASSERT_TRUE(qtest::SelectText(picker, Picker::Markets, "CRUDE"));
    qtest::Click(picker, Picker::Use);
    EXPECT_TRUE(qtest::Control(picker, Picker::View)->isEnabled());
    EXPECT_FALSE(qtest::Control(picker, Picker::Use)->isEnabled());
    qtest::ClickButton(picker, "View");
    EXPECT_EQ(qtest::ListItems(picker, Picker::Markets).size(), 2);  // OK of the chart: the pick starts again
    qtest::ClickButton(picker, "Cancel");
  });
  qtest::WhenModal("Correlation", [&](QWidget& chart) {
    upper = PictureWith(chart, Chart::UpperChart, qRgb(0, 0, 125));
    lower = PictureWith(chart, Chart::LowerChart, qRgb(125, 0, 0));
    upperName = qtest::Text(chart, Chart::UpperMarket);
    lowerName = qtest::Text(chart, Chart::LowerMarket);
    percent = qtest::Text(chart, Chart::Percent);
    qtest::ClickButton(chart, "OK");
  });
  program_->Trigger(CM_CORRELATION);
  ASSERT_TRUE(qtest::ModalsHandled());
  // CRUDE comes later in the analysis list: it is the upper chart.
  EXPECT_EQ(upperName, "CRUDE");
  EXPECT_EQ(lowerName, "SILVER");
  const CorelData* line = program_->state.HeadLine;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(percent.toStdString(), CorrelationText(line->percent));
  EXPECT_GT(PixelsOf(upper, qRgb(0, 0, 0)), 0);
  EXPECT_GT(PixelsOf(upper, qRgb(0, 0, 125)) + PixelsOf(upper, qRgb(125, 0, 0)), 0);
  EXPECT_GT(PixelsOf(lower, qRgb(0, 0, 125)) + PixelsOf(lower, qRgb(125, 0, 0)), 0);
}

// After the second Use the Use button is disabled: the focus goes on to View, not to Cancel,
// and Enter shows the chart.
TEST_F(GraphsQtTest, AfterTheSecondUseTheFocusIsOnViewAndEnterShowsTheChart) {
  using Picker = CorrelationPickerControl;
  bool onView = false, chartShown = false;
  qtest::WhenModal("Correlation", [&](QWidget& picker) {
    ASSERT_TRUE(qtest::SelectText(picker, Picker::Markets, "SILVER"));
    qtest::Click(picker, Picker::Use);
    ASSERT_TRUE(qtest::SelectText(picker, Picker::Markets, "CRUDE"));
    qtest::Click(picker, Picker::Use);
    onView = picker.focusWidget() == qtest::Control(picker, Picker::View);
    qtest::PressKey(picker, Qt::Key_Return);
    ASSERT_TRUE(chartShown);
    // The chart's OK starts the pick again and disables View: the focus is on the list, not Cancel.
    EXPECT_EQ(picker.focusWidget(), qtest::Control(picker, Picker::Markets));
    qtest::ClickButton(picker, "Cancel");
  });
  qtest::WhenModal("Correlation", [&](QWidget& chart) {
    chartShown = true;
    qtest::ClickButton(chart, "OK");
  });
  program_->Trigger(CM_CORRELATION);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(onView);
}

// The market graph painted by its painter alone on a picture of `size`, no series ticked.
QImage PainterPicture(const AnalData& record, bool netsRan, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainterSurface surface(&image, size.width(), size.height());
  const TextMetrics font = surface.SelectFixedFont();
  MarketGraphOptions options;
  options.netsRan = netsRan;
  options.cxChar = font.tmAveCharWidth;
  options.cyChar = font.tmHeight + font.tmExternalLeading;
  DrawMarketGraph(surface, record, options);
  return image;
}

// The picture on the drawing area once it has been painted at the area's size.
QImage PictureAtAreaSize(QtDrawingArea* area) {
  QElapsedTimer timer;
  timer.start();
  while (area->Picture().size() != area->size() && timer.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  QApplication::processEvents();
  return area->Picture();
}

// The market graph opens larger than its template, within the screen; at its template's size,
// its smallest, the picture is what it always was. Enlarged, the drawing area takes the extra
// size, the painter draws at the new size, Exit keeps its place at the corner, and the next
// opening has the size the user left.
TEST_F(GraphsQtTest, TheMarketGraphGrowsWithItsWindowAndKeepsItsSize) {
  ProgramState& state = program_->state;
  for (unsigned& box : state.checkBoxData) box = 0;
  const AnalData* record = FindAnalysis(state.HeadFile, "SILVER");
  ASSERT_NE(record, nullptr);
  QSize templateSize, openedSize, areaAtTemplate, areaEnlarged, reopenedSize;
  QRect screenArea, reopenedFrame;
  QImage atTemplate, enlarged;
  QPoint exitFromCorner, exitFromCornerEnlarged;
  auto exitOffset = [](QWidget& graph) {
    QWidget* exit = qtest::Control(graph, IDOK);
    return QPoint(graph.width() - exit->x(), graph.height() - exit->y());
  };
  qtest::WhenModal("Market Graph", [&](QWidget& graph) {
    auto* area = qobject_cast<QtDrawingArea*>(qtest::Control(graph, MarketGraphControl::Plot));
    ASSERT_NE(area, nullptr);
    templateSize = graph.minimumSize();
    openedSize = graph.size();
    screenArea = graph.screen()->availableGeometry();
    graph.resize(templateSize);
    PictureWith(graph, MarketGraphControl::Plot, qRgb(125, 0, 0));
    atTemplate = PictureAtAreaSize(area);
    areaAtTemplate = area->size();
    exitFromCorner = exitOffset(graph);
    graph.resize(templateSize * 2);
    enlarged = PictureAtAreaSize(area);
    areaEnlarged = area->size();
    exitFromCornerEnlarged = exitOffset(graph);
    qtest::ClickButton(graph, "Exit");
  });
  qtest::WhenModal("Market Graph", [&](QWidget& graph) {
    reopenedSize = graph.size();
    reopenedFrame = graph.frameGeometry();
    qtest::ClickButton(graph, "Exit");
  });
  for (int opening = 0; opening < 2; ++opening) {
    state.MarketName = "SILVER.DAT";
    MarketGraphDialog dialog(program_->frame.get());
    program_->platform.ExecDialog(dialog);
  }
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_GT(openedSize.width(), templateSize.width());
  EXPECT_GT(openedSize.height(), templateSize.height());
  EXPECT_LE(openedSize.width(), screenArea.width());
  EXPECT_LE(openedSize.height(), screenArea.height());
  EXPECT_EQ(areaEnlarged, areaAtTemplate + templateSize);  // the area took all the extra size
  EXPECT_EQ(enlarged.size(), areaEnlarged);
  EXPECT_GT(enlarged.width(), 2 * areaAtTemplate.width() - 20);
  EXPECT_EQ(exitFromCornerEnlarged, exitFromCorner);
  // Twice the template is wider than the 800 x 800 offscreen screen: the reopening is fitted to
  // it, frame and all.
  EXPECT_EQ(reopenedSize.height(), templateSize.height() * 2);
  EXPECT_LT(reopenedSize.width(), templateSize.width() * 2);
  EXPECT_GT(reopenedSize.width(), screenArea.width() - 20);
  EXPECT_TRUE(screenArea.contains(reopenedFrame))
      << reopenedFrame.x() << "," << reopenedFrame.y() << " " << reopenedFrame.width() << "x" << reopenedFrame.height();
  // At either size, what is on screen is what the painter draws at that size.
  const bool netsRan = state.NetMarker == 1;
  EXPECT_TRUE(atTemplate == PainterPicture(*record, netsRan, areaAtTemplate));
  EXPECT_TRUE(enlarged == PainterPicture(*record, netsRan, areaEnlarged));
}

// The last line of `text` split at its blanks.
std::vector<std::string> LastLineFields(const std::string& text) {
  std::istringstream lines(text);
  std::string line, last;
  while (std::getline(lines, line))
    if (line.find_first_not_of(" \r") != std::string::npos) last = line;
  std::istringstream words(last);
  std::vector<std::string> fields;
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

// A number of a file as a tip shows it: six significant digits.
QString Shown(const std::string& number) { return QString::number(std::stod(number), 'g', 6); }

// Hovering over the market graph's last bar tells its day as a date, its prices as the market
// file writes them and the ticked series as the report file prints them for that day; beside the
// bars nothing is told.
TEST_F(GraphsQtTest, HoveringOverABarTellsItsDayPricesAndTickedSeries) {
  ProgramState& state = program_->state;
  for (unsigned& box : state.checkBoxData) box = 0;
  for (Series series : {Series::Pdi, Series::Adx, Series::Ma9, Series::Ma18}) state.checkBoxData[IndexOf(series)] = 1;
  QString onBar, beside;
  qtest::WhenModal("Market Graph", [&](QWidget& graph) {
    auto* area = qobject_cast<QtDrawingArea*>(qtest::Control(graph, MarketGraphControl::Plot));
    ASSERT_NE(area, nullptr);
    PictureWith(graph, MarketGraphControl::Plot, qRgb(125, 0, 0));
    const int homeX = area->width() / 8, segment = (area->width() - homeX) / 30;
    const QPoint at(homeX + 29 * segment, area->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &help);
    onBar = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    beside = area->ToolTipAt(QPoint(2, area->height() / 2));
    qtest::ClickButton(graph, "Exit");
  });
  state.MarketName = "SILVER.DAT";
  MarketGraphDialog dialog(program_->frame.get());
  program_->platform.ExecDialog(dialog);
  ASSERT_TRUE(qtest::ModalsHandled());
  // The market file's last day, and the report file's line of that day: DATE, AVE PDI, AVE NDI,
  // ADX, K, MOMENTUM, RSI, %R, MA 4, MA 9, MA 18, NEURAL INDEX.
  const std::vector<std::string> bar = LastLineFields(test::ReadFile(test::MarketsDir() + "/SILVER.DAT"));
  const std::vector<std::string> report = LastLineFields(test::ReadFile(base_ / "out/SILVER.OUT"));
  ASSERT_EQ(bar.size(), 5u);
  ASSERT_EQ(report.size(), 12u);
  ASSERT_EQ(report[0], bar[0]);
  const QStringList lines = onBar.split('\n');
  ASSERT_EQ(lines.size(), 6) << onBar.toStdString();
  EXPECT_EQ(lines[0], "2023-09-11");  // the file's last day, 230911
  EXPECT_EQ(lines[1], "Open " + Shown(bar[1]) + "  High " + Shown(bar[2]) + "  Low " + Shown(bar[3]) + "  Close " +
                          Shown(bar[4]));
  EXPECT_EQ(lines[2], "PDI " + Shown(report[1]));
  EXPECT_EQ(lines[3], "ADX " + Shown(report[3]));
  EXPECT_EQ(lines[4], "9 MA " + Shown(report[9]));
  EXPECT_EQ(lines[5], "18 MA " + Shown(report[10]));
  EXPECT_EQ(beside, "");
}

}  // namespace
