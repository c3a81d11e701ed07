// The road through the real windows continues to the views of the Reports menu: Graphs...
// with series ticked and the graph painted on screen, and Correlation... with a pair.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "platform/qt/QtDrawingArea.h"
#include "reports/DIA_15.h"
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
QImage PictureWith(QWidget& dialog, int id, QRgb rgb) {
  auto* area = qobject_cast<QtDrawingArea*>(qtest::Control(dialog, id));
  if (area == nullptr) return {};
  QElapsedTimer timer;
  timer.start();
  while (PixelsOf(area->Picture(), rgb) == 0 && timer.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return area->Picture();
}

class GraphsQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::MarketsDir().empty()) GTEST_SKIP() << "no market data";
    for (const char* sub : {"nets", "out"}) fs::create_directory(base_ / sub);
    cwd_ = std::make_unique<test::ScopedCwd>(base_.path());
    program_ = std::make_unique<qtest::Program>();
    ProgramState& state = program_->state;
    state.PathBoxData.inputLineData = test::MarketsDir();
    state.PathBoxData.netsLineData = base_ / "nets";
    state.PathBoxData.outputLineData = base_ / "out";
    FileList* last = nullptr;
    for (const char* market : kMarkets) {
      const std::string name = std::string(market).substr(0, std::string(market).find('.'));
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
      FileList* node = state.NewFileNode();
      node->FileName = market;
      (last == nullptr ? state.Head : last->next) = node;
      last = node;
    }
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
  qtest::WhenModal("Select Market to Plot", [&](QWidget& dialog) {
    listed = qtest::ListItems(dialog, 112);
    EXPECT_FALSE(qtest::Control(dialog, 111)->isEnabled());
    ASSERT_TRUE(qtest::SelectText(dialog, 112, "SILVER.DAT"));
    qtest::Click(dialog, 110);  // Select
    chosen = qtest::Text(dialog, 114);
    qtest::Click(dialog, 111);  // Attributes...
    EXPECT_EQ(qtest::Text(dialog, 114), "");  // "Exit" of GRAPHS clears the choice
    qtest::ClickButton(dialog, "Cancel");
  });
  qtest::WhenModal("GRAPHS", [&](QWidget& graphs) {
    qtest::Click(graphs, 104);  // PDI
    qtest::Click(graphs, 112);  // 9 MA
    qtest::Click(graphs, 103);  // View
    qtest::ClickButton(graphs, "Exit");
  });
  qtest::WhenModal("Market Graph", [&](QWidget& graph) {
    graphName = qtest::Text(graph, 101);
    picture = PictureWith(graph, 100, qRgb(255, 0, 255));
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
  EXPECT_EQ(program_->state.MarketName, "      ");  // cut to "SILVER" by the paint, blanked by Cancel
}

TEST_F(GraphsQtTest, CorrelationWithAPairShowsBothChartsAndThePercent) {
  QString upperName, lowerName, percent;
  QImage upper, lower;
  qtest::WhenModal("Correlation", [&](QWidget& picker) {
    EXPECT_EQ(qtest::ListItems(picker, 104), (QStringList{"SILVER", "CRUDE"}));
    ASSERT_TRUE(qtest::SelectText(picker, 104, "SILVER"));
    qtest::Click(picker, 102);  // Use
    ASSERT_TRUE(qtest::SelectText(picker, 104, "CRUDE"));
    qtest::Click(picker, 102);
    EXPECT_TRUE(qtest::Control(picker, IDOK)->isEnabled());
    EXPECT_FALSE(qtest::Control(picker, 102)->isEnabled());
    qtest::ClickButton(picker, "View");
    EXPECT_EQ(qtest::ListItems(picker, 104).size(), 2);  // OK of the chart: the pick starts again
    qtest::ClickButton(picker, "Cancel");
  });
  qtest::WhenModal("Correlation", [&](QWidget& chart) {
    upper = PictureWith(chart, 100, qRgb(0, 0, 125));
    lower = PictureWith(chart, 101, qRgb(125, 0, 0));
    upperName = qtest::Text(chart, 102);
    lowerName = qtest::Text(chart, 103);
    percent = qtest::Text(chart, 104);
    qtest::ClickButton(chart, "OK");
  });
  program_->Trigger(CM_CORRELATION);
  ASSERT_TRUE(qtest::ModalsHandled());
  // CRUDE comes later in the analysis list: it is the upper chart.
  EXPECT_EQ(upperName, "CRUDE");
  EXPECT_EQ(lowerName, "SILVER");
  const CorelData* line = program_->state.HeadLine;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(percent.toStdString(), CorrelationText(line->arr));
  EXPECT_GT(PixelsOf(upper, qRgb(0, 0, 0)), 0);
  EXPECT_GT(PixelsOf(upper, qRgb(0, 0, 125)) + PixelsOf(upper, qRgb(125, 0, 0)), 0);
  EXPECT_GT(PixelsOf(lower, qRgb(0, 0, 125)) + PixelsOf(lower, qRgb(125, 0, 0)), 0);
}

}  // namespace
