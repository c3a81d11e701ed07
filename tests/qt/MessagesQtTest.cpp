// Messages that say what to do, through the real windows: a data directory deleted while the
// program runs is reported when a list is filled from it, and an output directory that takes no
// report is said once for every market, with its reason and the remedy.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class MessagesQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"data", "nets"}) fs::create_directory(base_ / dir);
    program_.state.paths = {base_ / "data", base_ / "out", base_ / "nets"};
  }
  test::TempDir base_;
  test::ScopedCwd cwd_{base_.path()};
  qtest::Program program_;
};

TEST_F(MessagesQtTest, ADataDirectoryDeletedWhileTheProgramRunsIsReportedWhenAListIsFilled) {
  test::WriteFile(base_ / "data/GOLD.DAT", test::SyntheticMarket(70));
  fs::remove_all(base_ / "data");
  const std::string told = "The data directory " + (base_ / "data") +
                           " cannot be read (No such file or directory): choose another in System > Paths > Data...";
  const struct {
    int command;
    const char* dialog;
  } lists[] = {{CM_SELECTMARKETS, "Select Markets"}, {CM_ADDDAILYDATA, "Select Market"}, {CM_TRAINNETS, ""}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.command);
    QString message;
    // The message comes over the dialog as soon as it is on screen; the dialog, its list empty,
    // is then closed as Escape closes it.
    const bool overDialog = *list.dialog != '\0';
    QString under;
    qtest::WhenModal("ORVANT 1.5", [&](QWidget& box) {
      QWidget* owner = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
      under = owner != nullptr ? owner->windowTitle() : QString();
      message = qtest::AcceptMessage(box);
      if (auto* dialog = qobject_cast<QDialog*>(owner); overDialog && dialog != nullptr)
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    });
    program_.Trigger(list.command);
    ASSERT_TRUE(qtest::ModalsHandled());
    EXPECT_EQ(message.toStdString(), told);
    if (overDialog) {
      EXPECT_EQ(under.toStdString(), list.dialog);
    }
  }
}

TEST_F(MessagesQtTest, AnOutputDirectoryThatTakesNoReportIsSaidOnceWithTheRemedy) {
  const std::vector<std::string> markets = {"ALPHA.DAT", "BETA.DAT", "GAMMA.DAT"};
  for (std::size_t i = 0; i < markets.size(); ++i) {
    test::WriteFile(base_ / "data/" + markets[i],
                    test::SyntheticMarket(70, 230101, 50.0 + 10.0 * static_cast<double>(i), 3 + static_cast<int>(i)));
    const std::string name = markets[i].substr(0, markets[i].find('.'));
    test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
  }
  test::WriteFile(base_ / "out", "a file where the output directory should be");
  SetMarketList(program_.state, markets);
  program_.frame->SelectionConfirmed();
  for (int step : {CM_PREPROCESSDATA}) {
    qtest::WhenMessage("Information");
    program_.Trigger(step);
    ASSERT_TRUE(qtest::ModalsHandled());
  }
  QString refused, finished;
  qtest::WhenMessage("ORVANT 1.5", &refused);
  qtest::WhenMessage("Information", &finished);  // the only other box: no second refusal
  program_.Trigger(CM_RUNNEURALNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(refused.toStdString(), "Could not write report file ALPHA.OUT. The output directory " + (base_ / "out") +
                                       " cannot be written (Not a directory): 3 reports were not written. Choose "
                                       "another in System > Paths > Output...");
  EXPECT_EQ(finished, "Neural Nets Finished.");
}

}  // namespace
