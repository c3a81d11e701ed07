/*
 * Drives the market selection dialog DIA_12 and the report dialog DIA_13 by scripts that play the
 * user, on a platform that records messages and dialogs instead of showing them. A test first
 * fills state_ with markets and analysis records, then Run opens the selection dialog, and View,
 * called from inside that script, opens the report on top of it. The two dialogs pass the choice
 * through state_.MarketName: Select writes it, and the opening report reads it and then blanks it.
 * Much of what is checked here follows from that blanking.
 */
#include <gtest/gtest.h>

#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "reports/BasicReportDialog.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/ReportParametersDialog.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Picker = BasicReportPickerControl;
constexpr Picker kSelect = Picker::Select, kChosen = Picker::Chosen, kMarkets = Picker::Markets, kView = Picker::View;
using Report = BasicReportControl;

// The six fields of "Basic Report", in the order they are read.
std::vector<std::string> Fields(TDialog& report) {
  std::vector<std::string> texts;
  for (Report id :
       {Report::Market, Report::Trend, Report::ThirdLabel, Report::Third, Report::Outlook, Report::StopLoss})
    texts.push_back(report.Item(id)->text);
  return texts;
}

class BasicReportDialogTest : public test::ProgramTest {
 protected:
  BasicReportDialogTest() { Window(); }

  // A market list and an analysis list of the same markets, after a complete neural-net run.
  void Analysed(const std::vector<std::string>& files) {
    // tail holds the address of the link to fill next: Head for the first node, then the next of
    // the node before. The list so keeps the order of files. The first node overwrites Head, so
    // call this with an empty market list.
    FileList** tail = &state_.Head;
    for (const std::string& file : files) {
      FileList* node = state_.NewFileNode();
      node->FileName = file;
      *tail = node;
      tail = &node->next;
      // The record is named by the file name up to its first point, GOLD for GOLD.DAT, because the
      // report looks it up that way. 19 is the fewest rows that give a report; its day is then row
      // 18.
      AnalData& record = test::AddRecord(state_, file.substr(0, file.find('.')), 19);
      test::SetDay(record, 19, col::rsi, 50);
      test::SetDay(record, 19, col::k_pct, 80);
      test::SetDay(record, 19, col::pct_r, 10);
      test::SetDay(record, 19, col::high_std, 200);
    }
    // With NetMarker at 0 the report would refuse with "You must run neural nets first."
    state_.NetMarker = 1;
    Window().NeuralNetsFinished();
  }
  void Run(RecordingPlatform::Script script) {
    // The script must be queued before the command, because the dialog opens and runs its script
    // while Command is still working.
    platform_.ExpectDialog("DIA_12", std::move(script));
    Window().Command(CM_BASICREPORT);
  }
  // Runs the report with `script` as the user, from inside the selection dialog.
  void View(TDialog& select, RecordingPlatform::Script script = {}) {
    platform_.ExpectDialog("DIA_13", std::move(script));
    select.UserClicked(kView);
  }
};

// What the values set by Analysed lead to: rsi 50 is Sideways, which selects the market state as
// third field; k_pct 80 with pct_r 10 is Overbought; the untouched zero ma4 column gives a
// Sideways outlook; high_std 200 gives 200 * 2 / 32 = 12.5.
const std::vector<std::string> kGoldReport = {"GOLD", "Sideways", "Market State:", "Overbought", "Sideways", "12.5"};

TEST_F(BasicReportDialogTest, SelectAndViewShowTheReportAndOkStartsTheChoiceAfresh) {
  Analysed({"GOLD.DAT", "SILVER.DAT"});
  // A name of eight characters that is not in the list: the eight spaces expected below can come
  // from nothing but blanking this old choice.
  state_.MarketName = "CORN.DAT";
  Run([&](TDialog& d) {
    EXPECT_EQ(d.Template().caption, "Select Market");
    EXPECT_EQ(state_.MarketName, "        ");  // blanked on opening
    EXPECT_EQ(d.Item(kMarkets)->items, (std::vector<std::string>{"GOLD.DAT", "SILVER.DAT"}));
    EXPECT_FALSE(d.Item(kView)->enabled);
    d.UserClicked(kSelect);  // nothing highlighted: nothing happens
    EXPECT_FALSE(d.Item(kView)->enabled);
    EXPECT_EQ(d.Item(kChosen)->text, "");

    d.UserSelectedText(kMarkets, "GOLD.DAT");
    d.UserClicked(kSelect);
    EXPECT_EQ(state_.MarketName, "GOLD.DAT");
    EXPECT_EQ(d.Item(kChosen)->text, "GOLD.DAT");
    EXPECT_TRUE(d.Item(kView)->enabled);

    View(d, [&](TDialog& report) {
      EXPECT_EQ(report.Template().caption, "Basic Report");
      EXPECT_EQ(Fields(report), kGoldReport);
      EXPECT_EQ(state_.MarketName, "        ");  // blanked at the end of the report's opening
      report.UserClicked(IDOK);
    });
    EXPECT_EQ(d.Item(kChosen)->text, "");
    EXPECT_FALSE(d.Item(kView)->enabled);
    // The list is filled again after OK. Two entries, not four, show that the old ones do not stay
    // beside the new.
    EXPECT_EQ(d.Item(kMarkets)->items, (std::vector<std::string>{"GOLD.DAT", "SILVER.DAT"}));
    EXPECT_EQ(d.Item(kMarkets)->selection, -1);

    d.UserSelectedText(kMarkets, "SILVER.DAT");
    d.UserClicked(kSelect);
    View(d, [&](TDialog& report) {
      EXPECT_EQ(report.Item(Report::Market)->text, "SILVER");
      report.UserClicked(IDOK);
    });
    d.UserClicked(IDCANCEL);
    EXPECT_EQ(d.Result(), IDCANCEL);
  });
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_TRUE(platform_.AllScriptsUsed());
  EXPECT_TRUE(platform_.unexpectedDialogs.empty());
}

// Without OK the selection dialog is not reset, so it still shows GOLD.DAT and an enabled View.
// The name in the state was already blanked when the report opened, and so the second report finds
// no market.
TEST_F(BasicReportDialogTest, ClosingTheReportWithoutOkKeepsViewButTheNextViewIsRefused) {
  Analysed({"GOLD.DAT"});
  Run([&](TDialog& d) {
    d.UserSelected(kMarkets, 0);
    d.UserClicked(kSelect);
    View(d, [&](TDialog& report) { report.UserClosed(); });  // Escape or the Close command
    EXPECT_TRUE(d.Item(kView)->enabled);
    EXPECT_EQ(d.Item(kChosen)->text, "GOLD.DAT");
    EXPECT_TRUE(platform_.messages.empty());
    View(d, [&](TDialog& report) {
      EXPECT_EQ(Fields(report), std::vector<std::string>(6, ""));
      // The message is already there when the script starts, so the refusal comes during opening.
      // A failing ASSERT in a lambda leaves just the lambda, not the test.
      ASSERT_EQ(platform_.messages.size(), 1u);
      EXPECT_EQ(platform_.messages[0].owner, &report);
      report.UserClicked(IDOK);
    });
    // A new Select makes View work again.
    d.UserSelected(kMarkets, 0);
    d.UserClicked(kSelect);
    View(d, [&](TDialog& report) { EXPECT_EQ(Fields(report), kGoldReport); });
  });
  // Still the one message of the second report: the third, after a new Select, added none.
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].text, "You must select a market first.");
  EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  EXPECT_EQ(platform_.messages[0].caption, kDefaultCaption);
}

TEST_F(BasicReportDialogTest, ChoosingGoldxReportsOnGoldxWhicheverComesFirst) {
  Analysed({"GOLD.DAT", "GOLDX.DAT"});
  // The second record is GOLDX. An rsi of 80 makes its trend Up while GOLD stays Sideways, so a
  // lookup that took GOLD for the start of GOLDX would show in the trend as well as in the name.
  test::SetDay(*state_.HeadFile->next, 19, col::rsi, 80);
  Run([&](TDialog& d) {
    d.UserSelectedText(kMarkets, "GOLDX.DAT");
    d.UserClicked(kSelect);
    View(d, [&](TDialog& report) {
      EXPECT_EQ(report.Item(Report::Market)->text, "GOLDX");
      EXPECT_EQ(report.Item(Report::Trend)->text, "Up");
      EXPECT_EQ(report.Item(Report::ThirdLabel)->text, "Overall Strength:");
    });
  });
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(BasicReportDialogTest, AnEmptyMarketListIsToldAtOpeningAndAfterAReport) {
  // No markets and no records exist at this point, so the selection dialog opens on an empty list.
  Window().NeuralNetsFinished();
  Run([&](TDialog& d) {
    EXPECT_TRUE(d.Item(kMarkets)->items.empty());
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].owner, &d);
    d.UserClicked(kSelect);
    EXPECT_FALSE(d.Item(kView)->enabled);
  });
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});

  // The market list emptied while the dialog is open: the refill after OK tells it again.
  platform_.messages.clear();
  Analysed({"GOLD.DAT"});
  Run([&](TDialog& d) {
    d.UserSelected(kMarkets, 0);
    d.UserClicked(kSelect);
    // Emptied after Select, so the name is already chosen. The report still opens without a
    // refusal because it works from the analysis records, which this leaves in place; the single
    // message expected at the end comes from the refill.
    CleanUpMarketList(state_);
    View(d, [&](TDialog& report) { report.UserClicked(IDOK); });
    EXPECT_TRUE(d.Item(kMarkets)->items.empty());
  });
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
}

TEST_F(BasicReportDialogTest, TheReportRefusesInItsOrderAndStillOpensEmpty) {
  struct Case {
    bool analysed;
    int netMarker;
    std::string marketName;
    int rows;
    std::vector<std::string> messages;
  };
  // Missing records do not stop the checks, so the first case is told about the market as well.
  // The other cases break one condition each. With 18 rows the report day would be row 17, still a
  // warm-up row.
  const Case cases[] = {
      {false, 1, "GOLD.DAT", 19, {"You must pre-process first.", "You must select a market first."}},
      {true, 0, "GOLD.DAT", 19, {"You must run neural nets first."}},
      {true, 1, "SILVER.DAT", 19, {"You must select a market first."}},
      {true, 1, "GOLD.DAT", 18, {"Not enough data for a report."}},
      {true, 1, "GOLD.DAT", 1, {"Not enough data for a report."}},
  };
  for (const Case& c : cases) {
    ProgramState state;
    RecordingPlatform platform;
    TWindow parent(state, platform, "ORVANT 1.5");
    if (c.analysed) test::AddRecord(state, "GOLD", c.rows);
    state.NetMarker = c.netMarker;
    state.MarketName = c.marketName;
    platform.ExpectDialog("DIA_13",
                          [&](TDialog& report) { EXPECT_EQ(Fields(report), std::vector<std::string>(6, "")); });
    // Run directly on a plain parent window, since the selection dialog would blank the prepared
    // market name on opening.
    BasicReportDialog report(&parent);
    // The script reads the fields and closes nothing, and the run then ends as cancelled.
    EXPECT_EQ(platform.ExecDialog(report), IDCANCEL);
    EXPECT_EQ(platform.MessageTexts(), c.messages) << c.marketName << " rows " << c.rows;
    for (const RecordedMessage& message : platform.messages) EXPECT_EQ(message.owner, &report);
    // A refused report blanks the name too, at its old length.
    EXPECT_EQ(state.MarketName, std::string(c.marketName.size(), ' '));
  }
}

TEST_F(BasicReportDialogTest, CancelBlanksTheChosenNameAndOnlyClicksAct) {
  Analysed({"SOYBEANS.DAT"});
  Run([&](TDialog& d) {
    d.UserSelected(kMarkets, 0);
    // The same control with another notification code: a button must react to a click, not to a
    // list box code that happens to carry its id.
    d.Dispatch(kSelect, LBN_DBLCLK);
    EXPECT_FALSE(d.Item(kView)->enabled);
    d.Dispatch(kMarkets, LBN_DBLCLK);  // a double click on a market takes it
    EXPECT_EQ(d.Item(kChosen)->text, "SOYBEANS.DAT");
    d.Dispatch(kView, LBN_DBLCLK);
    d.Dispatch(IDCANCEL, LBN_DBLCLK);
    EXPECT_FALSE(d.IsClosed());
    d.UserClicked(IDCANCEL);
  });
  EXPECT_EQ(state_.MarketName, "            ");  // twelve spaces: the length is kept
  EXPECT_EQ(platform_.dialogsRun, std::vector<std::string>{"DIA_12"});
}

TEST_F(BasicReportDialogTest, TheReportReadsTheParametersOfTheLastDone) {
  Analysed({"GOLD.DAT"});
  platform_.ExpectDialog("DIA_17", [](TDialog& d) {
    using Parameters = ReportParametersControl;
    // Picks the stop loss, clears it, types 4 and confirms. The report then shows 200 * 4 / 32 =
    // 25 instead of 12.5. The analysis ran before this change, so the limits are read when the
    // report opens.
    for (ControlId id : {ControlId(Parameters::StopLoss), ControlId(Parameters::Clear), DigitKey(4), ControlId(IDOK)})
      d.UserClicked(id);
  });
  Window().Command(CM_REPORTPARAMETERS);
  Run([&](TDialog& d) {
    d.UserSelected(kMarkets, 0);
    d.UserClicked(kSelect);
    View(d, [&](TDialog& report) { EXPECT_EQ(report.Item(Report::StopLoss)->text, "25"); });
  });
}

}  // namespace
