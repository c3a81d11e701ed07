// The picture windows on a 1920 x 1080 screen at a scale factor of 2 (960 x 540 logical pixels):
// a remembered size larger than the screen is fitted to it, with Exit and OK on the screen; the
// first opening is larger than the template where the screen has room; a maximised window opens
// maximised again.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <cstdio>
#include <filesystem>

#include "core/MainMenu.h"
#include "platform/qt/QtDialogView.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "reports/MarketGraphDialog.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Before main, so before the application reads them: one screen of 1920 x 1080 device pixels,
// at a scale factor of 2.
bool UseScaledScreen() {
  const std::string config = (fs::temp_directory_path() / "orvant-screen-1920x1080.json").string();
  if (FILE* file = std::fopen(config.c_str(), "w")) {
    std::fputs(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})",
               file);
    std::fclose(file);
  }
  return qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str()) &&
         qputenv("QT_SCALE_FACTOR", "2");
}
const bool kScaled = UseScaledScreen();

// How a picture window stood on the screen.
struct Placed {
  QRect frame, client;
  QRect button;  // Exit or OK, in screen coordinates
  QSize smallest;
  bool maximized = false;
};

Placed PlacedOf(QWidget& window, const QString& button) {
  Placed placed{window.frameGeometry(), window.geometry(), {}, window.minimumSize(), window.isMaximized()};
  for (QWidget* child : window.findChildren<QWidget*>())
    if (child->property("text").toString().remove('&') == button)
      placed.button = QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
  return placed;
}

class WindowsFitQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kScaled);
    ASSERT_TRUE(test::RealMarketsPresent());
    QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).remove(QStringLiteral("dialogs"));
    ProgramState& state = program_.state;
    state.paths.dataDir = test::MarketsDir();
    state.paths.outputDir = base_.path();
    SetMarketList(state, {"SILVER.DAT", "CRUDE.DAT"});
    program_.frame->SelectionConfirmed();
    for (int step : {CM_PREPROCESSDATA, CM_CORRELATE}) {
      qtest::WhenModal("Information", [](QWidget& box) { qtest::AcceptMessage(box); });
      program_.Trigger(step);
      ASSERT_TRUE(qtest::ModalsHandled()) << step;
    }
  }

  // The market graph as it opens; `act` may change it before Exit.
  Placed OpenMarketGraph(const std::function<void(QWidget&)>& act = {}) {
    Placed placed;
    qtest::WhenModal("Market Graph", [&](QWidget& graph) {
      placed = PlacedOf(graph, "Exit");
      if (act) act(graph);
      qtest::ClickButton(graph, "Exit");
    });
    program_.state.MarketName = "SILVER.DAT";
    MarketGraphDialog dialog(program_.frame.get());
    program_.platform.ExecDialog(dialog);
    EXPECT_TRUE(qtest::ModalsHandled());
    return placed;
  }

  // The correlation chart of SILVER and CRUDE as it opens.
  Placed OpenCorrelationChart() {
    using Picker = CorrelationPickerControl;
    Placed placed;
    qtest::WhenModal("Correlation", [&](QWidget& picker) {
      qtest::SelectText(picker, Picker::Markets, "SILVER");
      qtest::Click(picker, Picker::Use);
      qtest::SelectText(picker, Picker::Markets, "CRUDE");
      qtest::Click(picker, Picker::Use);
      qtest::ClickButton(picker, "View");
      qtest::ClickButton(picker, "Cancel");
    });
    qtest::WhenModal("Correlation", [&](QWidget& chart) {
      placed = PlacedOf(chart, "OK");
      qtest::ClickButton(chart, "OK");
    });
    program_.Trigger(CM_CORRELATION);
    EXPECT_TRUE(qtest::ModalsHandled());
    return placed;
  }

  test::TempDir base_;
  test::ScopedCwd cwd_{base_.path()};
  qtest::Program program_;
};

TEST_F(WindowsFitQtTest, ARememberedSizeLargerThanTheScreenIsFittedToIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(960, 540));
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.setValue(QStringLiteral("dialogs/Market Graph/size"), QSize(3840, 2122));
  settings.setValue(QStringLiteral("dialogs/Correlation/size"), QSize(3840, 2122));
  settings.sync();
  for (const Placed& placed : {OpenMarketGraph(), OpenCorrelationChart()}) {
    EXPECT_TRUE(screen.contains(placed.frame))
        << placed.frame.x() << "," << placed.frame.y() << " " << placed.frame.width() << "x" << placed.frame.height();
    ASSERT_FALSE(placed.button.isEmpty());
    EXPECT_TRUE(screen.contains(placed.button));
    EXPECT_GE(placed.client.width(), placed.smallest.width());
    EXPECT_GE(placed.client.height(), placed.smallest.height());
  }
}

TEST_F(WindowsFitQtTest, TheFirstOpeningIsLargerThanTheTemplateWithinTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Placed& placed : {OpenMarketGraph(), OpenCorrelationChart()}) {
    EXPECT_TRUE(screen.contains(placed.frame));
    EXPECT_GT(placed.client.width(), placed.smallest.width());
    EXPECT_GT(placed.client.height(), placed.smallest.height());
  }
}

TEST_F(WindowsFitQtTest, AMaximisedWindowOpensMaximisedAgainAndKeepsItsSizeForLater) {
  QSize before, normalAgain;
  const Placed first = OpenMarketGraph([&](QWidget& graph) {
    graph.resize(graph.minimumSize() + QSize(40, 30));
    before = graph.size();
    graph.setWindowState(graph.windowState() | Qt::WindowMaximized);
  });
  EXPECT_FALSE(first.maximized);
  const Placed again = OpenMarketGraph([&](QWidget& graph) { normalAgain = graph.normalGeometry().size(); });
  EXPECT_TRUE(again.maximized);
  EXPECT_EQ(normalAgain, before);  // the size it takes when it is no longer maximised
}

}  // namespace
