// The road through the real windows continues to the Basic Report: the reporting parameters
// changed in their dialog, then a market chosen in Select Market and its report viewed.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "marketdata/SelectMarketsDialog.h"
#include "reports/BasicReport.h"
#include "reports/BasicReportDialog.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/ReportParametersDialog.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Picker = BasicReportPickerControl;
constexpr Picker kSelect = Picker::Select, kChosen = Picker::Chosen, kMarkets = Picker::Markets, kView = Picker::View;
// The order matters: the picker's list is later compared with these names in this sequence. GOLD
// is also a prefix of GOLDX, so the tests tell the two markets apart by full name.
const char* const kFiles[] = {"GOLD.DAT", "GOLDX.DAT"};

// The six fields of "Basic Report" as the user sees them, from the top.
QStringList Fields(QWidget& report) {
  using Report = BasicReportControl;
  // The reading order must stay the same as in Expected, because the two lists are compared
  // position by position and the tests index them: 0 is the market, 1 the trend, 2 the third
  // label.
  QStringList texts;
  for (Report id :
       {Report::Market, Report::Trend, Report::ThirdLabel, Report::Third, Report::Outlook, Report::StopLoss})
    texts << qtest::Text(report, id);
  return texts;
}

// Turns a report computed directly from the program state into the form Fields reads off the
// window, so that one comparison covers all six texts.
QStringList Expected(const BasicReport& report) {
  QStringList texts;
  for (const std::string* field :
       {&report.market, &report.trend, &report.thirdLabel, &report.third, &report.outlook, &report.stopLoss})
    texts << QString::fromStdString(*field);
  return texts;
}

// Gives each test its own directory with two synthetic markets and a ready network for each, and a
// program whose paths point there. A test calls Analyse first, since the report command is
// asserted to be enabled only at its end.
class ReportsQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"data", "nets", "out"}) fs::create_directory(base_ / sub);
    // Seed and start price move together so that the markets differ: GOLD gets seed 7 and 387.0,
    // GOLDX seed 8 and 388.0.
    int seed = 7;
    for (const char* file : kFiles) {
      // The name up to the first dot, so GOLD.DAT is paired with nets/GOLD.NET.
      const std::string name = std::string(file).substr(0, std::string(file).find('.'));
      test::WriteFile(base_ / "data/" + file, test::SyntheticMarket(70, 930101, 380.0 + seed, seed));
      // Writing the networks here lets the neural net step run without a training step before it.
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
      ++seed;
    }
    // The working directory is changed before the program is created, and TearDown destroys the
    // program first, so the program spends its whole life inside the temporary directory.
    cwd_ = std::make_unique<test::ScopedCwd>(base_.path());
    program_ = std::make_unique<qtest::Program>();
    ProgramState& state = program_->state;
    state.paths.dataDir = base_ / "data";
    state.paths.netsDir = base_ / "nets";
    state.paths.outputDir = base_ / "out";
  }
  void TearDown() override {
    program_.reset();
    cwd_.reset();
  }

  // Select Markets with both files, then the three analysis steps from the menu.
  void Analyse() {
    // The handler is set up before the command is triggered, because a modal dialog holds the
    // triggering call until something closes it.
    qtest::WhenModal("Select Markets", [](QWidget& dialog) {
      for (const char* file : kFiles) {
        ASSERT_TRUE(qtest::SelectText(dialog, SelectMarketsControl::Available, file));
        qtest::Click(dialog, SelectMarketsControl::Add);
      }
      qtest::Click(dialog, IDOK);
    });
    program_->Trigger(CM_SELECTMARKETS);
    ASSERT_TRUE(qtest::ModalsHandled());
    // The steps run in menu order, and each shows an Information message that has to be answered
    // before the next step starts.
    for (int step : {CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS}) {
      qtest::WhenMessage("Information");
      program_->Trigger(step);
      ASSERT_TRUE(qtest::ModalsHandled()) << step;
    }
    ASSERT_TRUE(program_->window->MenuAction(CM_BASICREPORT)->isEnabled());
  }

  test::TempDir base_;
  std::unique_ptr<test::ScopedCwd> cwd_;
  std::unique_ptr<qtest::Program> program_;
};

TEST_F(ReportsQtTest, TheNextReportUsesTheParametersChangedInTheirDialog) {
  Analyse();
  ProgramState& state = program_->state;
  // Taken before the dialog opens, for the same market as the later report, so that only the
  // changed parameters can account for a difference.
  const BasicReport standard = MakeBasicReport(state, "GOLDX.DAT");
  ASSERT_TRUE(standard.refusals.empty());

  QStringList shownBefore;
  qtest::WhenModal("Reporting Parameters", [&](QWidget& dialog) {
    using C = ReportParametersControl;
    for (C field : {C::NeutralUpperField, C::NeutralLowerField, C::SidewaysUpperField, C::SidewaysLowerField,
                    C::StrengthField, C::NeuralField, C::StopLossField})
      shownBefore << qtest::Text(dialog, field);
    EXPECT_FALSE(qtest::Control(dialog, C::NeutralUpper)->isEnabled());
    // Choosing a parameter directs the keys that follow to it. Clear removes the old 2 first, so
    // the single key 5 gives exactly 5.
    qtest::Click(dialog, C::StopLoss);
    qtest::Click(dialog, C::Clear);
    qtest::Click(dialog, DigitKey(5));
    EXPECT_EQ(qtest::Text(dialog, C::StopLossField), "5");
    qtest::Click(dialog, C::MarketDirection);  // the sideways pair opens
    EXPECT_TRUE(qtest::Control(dialog, C::SidewaysUpper)->isEnabled());
    qtest::Click(dialog, C::SidewaysLower);
    qtest::Click(dialog, C::Clear);
    qtest::Click(dialog, DigitKey(1));
    qtest::Click(dialog, DigitKey(0));         // Sideways Lower Limit 10
    qtest::Click(dialog, C::MarketDirection);  // and back to its upper limit
    qtest::Click(dialog, C::Clear);
    qtest::Click(dialog, DigitKey(9));
    qtest::Click(dialog, DigitKey(9));  // Sideways Upper Limit 99
    qtest::ClickButton(dialog, "Done");
  });
  program_->Trigger(CM_REPORTPARAMETERS);
  ASSERT_TRUE(qtest::ModalsHandled());
  // In the order of the loop above: neutral 70 and 30, sideways 65 and 35, strength 1, neural 1,
  // stop loss 2.
  EXPECT_EQ(shownBefore, (QStringList{"70", "30", "65", "35", "1", "1", "2"}));
  EXPECT_EQ(state.limits.stopstd, 5);
  EXPECT_EQ(state.limits.sidedwn, 10);
  EXPECT_EQ(state.limits.sideup, 99);
  const BasicReport changed = MakeBasicReport(state, "GOLDX.DAT");
  // Needed for the window comparison below to mean something: with equal stop losses, a window
  // still using the old parameter could pass too.
  ASSERT_NE(changed.stopLoss, standard.stopLoss);

  QStringList listed, shown;
  qtest::WhenModal("Select Market", [&](QWidget& dialog) {
    listed = qtest::ListItems(dialog, kMarkets);
    EXPECT_FALSE(qtest::Control(dialog, kView)->isEnabled());
    ASSERT_TRUE(qtest::SelectText(dialog, kMarkets, "GOLDX.DAT"));
    qtest::Click(dialog, kSelect);
    EXPECT_EQ(qtest::Text(dialog, kChosen), "GOLDX.DAT");
    EXPECT_TRUE(qtest::Control(dialog, kView)->isEnabled());
    // Set up inside the picker's handler because the report opens on top of the picker, while the
    // click on View is still running.
    qtest::WhenModal("Basic Report", [&](QWidget& report) {
      shown = Fields(report);
      qtest::ClickButton(report, "OK");
    });
    qtest::Click(dialog, kView);
    // After OK the choice starts afresh.
    EXPECT_EQ(qtest::Text(dialog, kChosen), "");
    EXPECT_FALSE(qtest::Control(dialog, kView)->isEnabled());
    // The chosen market is in the list again, at its old place.
    EXPECT_EQ(qtest::ListItems(dialog, kMarkets), listed);
    qtest::ClickButton(dialog, "Cancel");
  });
  program_->Trigger(CM_BASICREPORT);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(listed, (QStringList{"GOLD.DAT", "GOLDX.DAT"}));
  EXPECT_EQ(shown, Expected(changed));
  EXPECT_EQ(shown[0], "GOLDX");
  EXPECT_EQ(shown[1], "Sideways");  // every rsi lies in the widened band
  EXPECT_EQ(shown[2], "Market State:");
  EXPECT_EQ(state.MarketName, "         ");  // blanked by Cancel, nine characters kept
}

TEST_F(ReportsQtTest, ClosingTheReportWithoutOkThenViewAgainIsRefused) {
  Analyse();
  QStringList first, second;
  QString refusal;
  qtest::WhenModal("Select Market", [&](QWidget& dialog) {
    ASSERT_TRUE(qtest::SelectText(dialog, kMarkets, "GOLD.DAT"));
    qtest::Click(dialog, kSelect);
    qtest::WhenModal("Basic Report", [&](QWidget& report) {
      first = Fields(report);
      // Unlike OK, Escape leaves the picker's choice and its View button as they were, which the
      // checks after the click confirm.
      qtest::PressKey(report, Qt::Key_Escape);
    });
    qtest::Click(dialog, kView);
    EXPECT_TRUE(qtest::Control(dialog, kView)->isEnabled());
    EXPECT_EQ(qtest::Text(dialog, kChosen), "GOLD.DAT");
    // The second View brings up two windows in turn: the refusal, then a report all the same, with
    // its six fields empty. Both need a handler before the click.
    qtest::WhenMessage("ORVANT 1.5", &refusal);
    qtest::WhenModal("Basic Report", [&](QWidget& report) {
      second = Fields(report);
      qtest::ClickButton(report, "OK");
    });
    qtest::Click(dialog, kView);
    // Closes the picker itself, so that the triggered command can return.
    qtest::PressKey(dialog, Qt::Key_Escape);
  });
  program_->Trigger(CM_BASICREPORT);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(first, Expected(MakeBasicReport(program_->state, "GOLD.DAT")));
  EXPECT_EQ(first[0], "GOLD");
  EXPECT_EQ(refusal, "You must select a market first.");
  EXPECT_EQ(second, QStringList(6, QString()));
}

}  // namespace
