// One analysis through the real window, as a user runs it: the data directory chosen with the
// Data picker, two real markets chosen in Select Markets, then PreProcess Data, Correlate and
// Run Neural Nets from the menu. After each step the menu items and the step's message are
// checked, with the status bar and the three added items; at the end the report files exist. Also the selection dialog
// used from the keyboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "marketdata/SelectMarketsDialog.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Control = SelectMarketsControl;
const char* const kMarkets[] = {"SILVER.DAT", "CRUDE.DAT"};

class DesktopRoadQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RealMarketsPresent());
    for (const char* sub : {"data", "nets", "out"}) fs::create_directory(base_ / sub);
    for (const char* market : kMarkets) {
      fs::copy_file(test::MarketsDir() + "/" + market, base_ / "data/" + market);
      const std::string name = std::string(market).substr(0, std::string(market).find('.'));
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
    }
    fs::create_directory(base_ / "data/ARCHIVE");  // a subdirectory is never offered
    cwd_ = std::make_unique<test::ScopedCwd>(base_.path());
    program_ = std::make_unique<qtest::Program>();
    program_->state.paths.netsDir = base_ / "nets";
    program_->state.paths.outputDir = base_ / "out";
  }
  void TearDown() override {
    program_.reset();
    cwd_.reset();
  }

  // The ids among 111 to 116 whose menu items can be chosen on screen.
  std::vector<int> EnabledAnalysisItems() const {
    std::vector<int> ids;
    for (int id = CM_PREPROCESSDATA; id <= CM_GRAPHS; ++id)
      if (program_->window->MenuAction(id)->isEnabled()) ids.push_back(id);
    return ids;
  }
  // Import CSV and Train Neural Nets are always there; Market Overview follows Graphs.
  void ExpectAddedItems(bool overview) const {
    EXPECT_TRUE(program_->window->MenuAction(CM_IMPORTCSV)->isEnabled());
    EXPECT_TRUE(program_->window->MenuAction(CM_TRAINNETS)->isEnabled());
    EXPECT_EQ(program_->window->MenuAction(CM_OVERVIEW)->isEnabled(), overview);
  }
  QStringList Status(const QString& markets, const QString& lastDate, const QString& step) const {
    return {"Data: " + QString::fromStdString(fs::canonical(base_ / "data").string()), "Markets: " + markets,
            "Last date: " + lastDate, "Step: " + step, "Updated: never"};
  }
  // Runs the menu item `id` and returns the text of the information message it ends with; the
  // wait cursor must be gone by the time the message shows.
  QString RunStep(int id) {
    QString text;
    bool waitCursorGone = false;
    qtest::WhenModal("Information", [&](QWidget& box) {
      waitCursorGone = QApplication::overrideCursor() == nullptr;
      text = qtest::AcceptMessage(box);
    });
    program_->Trigger(id);
    EXPECT_TRUE(qtest::ModalsHandled());
    EXPECT_TRUE(waitCursorGone) << id;
    return text;
  }
  void ChooseDataDirectory() {
    qtest::WhenModal("Data", [](QWidget& dialog) {
      ASSERT_TRUE(qtest::SelectText(dialog, 108, "[data]"));
      qtest::Click(dialog, 106);  // Select
      qtest::ClickButton(dialog, "Use");
    });
    program_->Trigger(CM_DATA);
    ASSERT_TRUE(qtest::ModalsHandled());
  }

  test::TempDir base_;
  std::unique_ptr<test::ScopedCwd> cwd_;
  std::unique_ptr<qtest::Program> program_;
};

TEST_F(DesktopRoadQtTest, FromTheDataDirectoryToTheReportFiles) {
  EXPECT_EQ(program_->window->StatusTexts(), (QStringList{"Data: (not set)", "Markets: 0 selected, 0 loaded",
                                                          "Last date: none", "Step: none", "Updated: never"}));
  ExpectAddedItems(false);
  ChooseDataDirectory();
  EXPECT_EQ(fs::path(program_->state.paths.dataDir), fs::canonical(base_ / "data"));
  EXPECT_EQ(program_->window->StatusTexts(), Status("0 selected, 0 loaded", "none", "none"));

  QStringList offered, selected;
  qtest::WhenModal("Select Markets", [&](QWidget& dialog) {
    offered = qtest::ListItems(dialog, Control::Available);
    EXPECT_FALSE(qtest::Control(dialog, IDOK)->isEnabled());
    for (const char* market : kMarkets) {
      ASSERT_TRUE(qtest::SelectText(dialog, Control::Available, market));
      qtest::Click(dialog, Control::Add);
    }
    selected = qtest::ListItems(dialog, Control::Selected);
    EXPECT_TRUE(qtest::ListItems(dialog, Control::Available).isEmpty());
    EXPECT_TRUE(qtest::Control(dialog, IDOK)->isEnabled());
    qtest::Click(dialog, IDOK);  // Done
  });
  program_->Trigger(CM_SELECTMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(offered, (QStringList{"CRUDE.DAT", "SILVER.DAT"}));
  EXPECT_EQ(selected, (QStringList{"SILVER.DAT", "CRUDE.DAT"}));  // in the order of addition
  ASSERT_NE(program_->state.Head, nullptr);
  EXPECT_EQ(program_->state.Head->FileName, "SILVER.DAT");
  EXPECT_EQ(EnabledAnalysisItems(), std::vector<int>{CM_PREPROCESSDATA});
  EXPECT_EQ(program_->window->StatusTexts(), Status("2 selected, 0 loaded", "none", "selected"));
  ExpectAddedItems(false);

  EXPECT_EQ(RunStep(CM_PREPROCESSDATA), "Pre-processing complete.");
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_CORRELATE, CM_RUNNEURALNETS, CM_GRAPHS}));
  EXPECT_EQ(program_->window->StatusTexts(), Status("2 selected, 2 loaded", "2023-09-11", "preprocessed"));
  ExpectAddedItems(true);

  EXPECT_EQ(RunStep(CM_CORRELATE), "Correlation complete.");
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_RUNNEURALNETS, CM_CORRELATION, CM_GRAPHS}));
  ASSERT_NE(program_->state.HeadLine, nullptr);
  EXPECT_EQ(program_->window->StatusTexts(), Status("2 selected, 2 loaded", "2023-09-11", "correlated"));

  EXPECT_EQ(RunStep(CM_RUNNEURALNETS), "Neural Nets Finished.");
  EXPECT_EQ(EnabledAnalysisItems(), (std::vector<int>{CM_BASICREPORT, CM_CORRELATION, CM_GRAPHS}));
  EXPECT_EQ(program_->window->StatusTexts(), Status("2 selected, 2 loaded", "2023-09-11", "nets run"));
  ExpectAddedItems(true);
  for (const char* report : {"SILVER.OUT", "CRUDE.OUT"}) {
    EXPECT_TRUE(fs::is_regular_file(base_ / "out/" + report)) << report;
    EXPECT_GT(fs::file_size(base_ / "out/" + report), 0u) << report;
  }
  for (int id = CM_ABOUT; id <= CM_SELECTMARKETS; ++id)
    EXPECT_TRUE(program_->window->MenuAction(id)->isEnabled()) << id;
  // The analysis commands return to the base directory.
  EXPECT_EQ(fs::path(test::Cwd()), fs::canonical(base_.path()));
}

TEST_F(DesktopRoadQtTest, SelectMarketsByKeyboardTabEnterAndEscape) {
  ChooseDataDirectory();
  // Home picks the first file, Tab reaches Add, Space adds; Enter in a list is Done, the
  // default button.
  qtest::WhenModal("Select Markets", [](QWidget& dialog) {
    EXPECT_EQ(dialog.focusWidget(), qtest::Control(dialog, Control::Available));
    qtest::PressKey(dialog, Qt::Key_Home);
    qtest::PressKey(dialog, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), qtest::Control(dialog, Control::Add));
    qtest::PressKey(dialog, Qt::Key_Space);
    EXPECT_EQ(qtest::ListItems(dialog, Control::Selected), QStringList{"CRUDE.DAT"});
    for (int i = 0; i < 3; ++i) qtest::PressKey(dialog, Qt::Key_Tab);  // Done, Cancel, the selected list
    EXPECT_EQ(dialog.focusWidget(), qtest::Control(dialog, Control::Selected));
    qtest::PressKey(dialog, Qt::Key_Return);
  });
  program_->Trigger(CM_SELECTMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  ASSERT_NE(program_->state.Head, nullptr);
  EXPECT_EQ(program_->state.Head->FileName, "CRUDE.DAT");
  EXPECT_EQ(EnabledAnalysisItems(), std::vector<int>{CM_PREPROCESSDATA});

  // Escape cancels: the market list is empty, the menu stays as it was.
  qtest::WhenModal("Select Markets", [](QWidget& dialog) {
    qtest::PressKey(dialog, Qt::Key_Home);
    qtest::PressKey(dialog, Qt::Key_Tab);
    qtest::PressKey(dialog, Qt::Key_Space);
    EXPECT_EQ(qtest::ListItems(dialog, Control::Selected).size(), 1);
    qtest::PressKey(dialog, Qt::Key_Escape);
  });
  program_->Trigger(CM_SELECTMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(program_->state.Head, nullptr);
  EXPECT_EQ(EnabledAnalysisItems(), std::vector<int>{CM_PREPROCESSDATA});
}

}  // namespace
