// The workspace in the main window, through its real widgets: the market list against
// orvant-cli, Analyze on its worker against orvant-cli's report files, the ticks and Select
// Markets, the report panel against the Basic Report dialog, the layout and Classic Window from
// one run to the next, CSV files dropped on the window, the user guide.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <sstream>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "desktop/AnalyzeJob.h"
#include "desktop/ChartWidget.h"
#include "desktop/MarketListView.h"
#include "desktop/MarketTableModel.h"
#include "desktop/ReportPanel.h"
#include "desktop/UserGuide.h"
#include "desktop/Workspace.h"
#include "marketdata/SelectMarketsDialog.h"
#include "platform/DirList.h"
#include "reports/BasicReportDialog.h"
#include "reports/BasicReportPickerDialog.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Drives the workspace end to end: on a throwaway copy of four real markets with made networks,
// the tests act through menu items, buttons, keys and drops, then check widgets, program state and
// written files. Start builds a program run and then a Workspace on its window; Stop closes and
// drops both, so a second Start shows what was carried over. The temporary directories and
// QSettings outlive such a restart, which the restart tests rely on. Handlers for modal boxes are
// registered before the action that opens the box, and ModalsHandled is checked after it. The
// orvant-cli command works on the same data and networks and gives the reference results.
const std::vector<std::string> kMarkets = {"CRUDE.DAT", "DJIA.DAT", "SILVER.DAT", "USDJPY.DAT"};

// The fields of a CSV line (no field of these holds a comma).
QStringList CsvFields(const std::string& line) { return QString::fromStdString(line).trimmed().split(','); }

class WorkspaceQtTest : public ::testing::Test {
 protected:
  // A fatal failure in here keeps the test body from running, so the tests can count on copied
  // markets and a filled list.
  void SetUp() override {
    ASSERT_TRUE(test::RealMarketsPresent());
    // Settings are found by organization and application name, not by the temporary directory, so
    // what an earlier test stored would otherwise reach this run.
    QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).clear();
    // The window's run writes to out and orvant-cli to cli-out, so that both sets of reports exist
    // side by side for the comparison.
    for (const char* dir : {"data", "nets", "out", "cli-out"}) fs::create_directory(base_ / dir);
    for (const std::string& market : kMarkets) {
      fs::copy_file(test::MarketsDir() + "/" + market, base_ / "data/" + market);
      const std::string name = market.substr(0, market.find('.'));
      // The network takes the market's name up to the dot: CRUDE.DAT gets CRUDE.NET. Every market
      // has the same uniform network.
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, -40.0f, 40.0f)));
    }
    test::WriteFile(base_ / "data/README.txt", "Not a market.\n");
    Start();
  }
  // A program run with its workspace, as the desktop program starts.
  void Start() {
    program_ = std::make_unique<qtest::Program>();
    ProgramState& state = program_->state;
    state.Base_Path = base_.path();
    // The order is data, output, networks.
    state.paths = {base_ / "data", base_ / "out", base_ / "nets"};
    program_->frame->ShowSessionState();  // as after reading them from the paths file
    // Built once the paths are set, because its market list and its recent directories start from
    // this run's data directory. Stop does not delete it; it resets the program and only clears
    // this pointer.
    workspace_ = new Workspace(*program_->window);
    ASSERT_TRUE(qtest::WaitUntil([&] { return List().IsFilled(); }, "the market list filled"));
  }
  // Closes the window as the user does, then forgets the run.
  void Stop() {
    // Destroying a window sends no close event, so it is closed first; the restart tests expect
    // the layout, the mode and the ticks to survive this.
    program_->window->close();
    program_.reset();
    workspace_ = nullptr;
  }
  // Goes through workspace_ at each call, so it follows a restart but must not be used between
  // Stop and Start.
  MarketListView& List() const { return workspace_->Markets(); }
  // Reads the displayed text in the model's present row order, so a filter or a sort shows in the
  // result.
  QStringList Column(MarketColumn column) const {
    QStringList cells;
    MarketTableModel& model = List().Model();
    for (int r = 0; r < model.rowCount(); ++r) cells << model.index(r, static_cast<int>(column)).data().toString();
    return cells;
  }
  void TickAll() { ASSERT_TRUE(qtest::ClickButton(List(), "Tick All")); }
  // Presses Analyze and waits for its closing list, whose text it returns.
  QString Analyze() {
    // Stays empty when no box titled Analyze comes up, so the callers' comparisons fail as well.
    QString told;
    qtest::WhenModal("Analyze", [&](QWidget& box) { told = qtest::AcceptMessage(box); });
    workspace_->AnalyzeAction()->trigger();
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a method
    // that returns a text.
    EXPECT_TRUE(qtest::ModalsHandled(120000));
    return told;
  }
  // More markets, enough for the road to take a while.
  void AddMadeMarkets(int count) {
    // Counting from 1000 keeps the names equally long: k = 0 gives MADE1000.DAT and MADE1000.NET,
    // k = 299 gives MADE1299.
    for (int k = 0; k < count; ++k) {
      const std::string name = "MADE" + std::to_string(1000 + k);
      test::WriteFile(base_ / "data/" + name + ".DAT", test::SyntheticMarket(400, 230101, 50.0 + k, k + 1));
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, -40.0f, 40.0f)));
      markets_.push_back(name + ".DAT");
    }
    // Analyze takes the ticked markets in the listing's order.
    std::sort(markets_.begin(), markets_.end(), ListingOrder);
    // The files were written behind the list's back, so it has to read the directory again before
    // they can be ticked.
    List().Load(QString::fromStdString(base_ / "data"), program_->platform.Today().year);
    ASSERT_TRUE(qtest::WaitUntil([&] { return List().IsFilled(); }, "the market list filled"));
  }
  // ORVANT_CLI must be a string literal, since it is joined to its neighbours by the compiler. The
  // directories are quoted for the shell but the market names are not, so they must hold no
  // blanks. Output is discarded; the exit code and the written files are what count.
  std::string Cli(const std::string& options) {
    std::string files;
    for (const std::string& market : markets_) files += " " + market;
    return "'" ORVANT_CLI "' analyze --data '" + (base_ / "data") + "' --nets '" + (base_ / "nets") + "' --out '" +
           (base_ / "cli-out") + "' " + options + files + " >/dev/null 2>&1";
  }

  // The order of the members matters: cwd_ is built from base_, and destruction runs backwards, so
  // the program is gone before the working directory and the temporary directory are given up.
  test::TempDir base_;
  test::ScopedCwd cwd_{base_.path()};
  std::unique_ptr<qtest::Program> program_;
  Workspace* workspace_ = nullptr;
  // The files Analyze is expected to take, in listing order; AddMadeMarkets extends and sorts it,
  // and Cli passes it on.
  std::vector<std::string> markets_ = kMarkets;
};

TEST_F(WorkspaceQtTest, AnalyzeRunsOffTheWindowAndWritesWhatTheCliWritesAndTheListShowsItsOverview) {
  EXPECT_EQ(Column(MarketColumn::Market),
            (QStringList{"CRUDE.DAT", "DJIA.DAT", "SILVER.DAT", "USDJPY.DAT"}));  // the text file is no market
  // Gives 304 markets, so that the timer and the progress signals have a run long enough to be
  // seen in.
  AddMadeMarkets(300);
  TickAll();
  // The window's own timer keeps firing while the road runs.
  int beats = 0;
  // Counts beats during the job apart from all beats; the second count tells, on a failure,
  // whether the timer fired at all or just not while the job ran.
  QTimer beat;
  int allBeats = 0;
  QObject::connect(&beat, &QTimer::timeout, [&] {
    ++allBeats;
    if (workspace_->Job().Running()) ++beats;
  });
  beat.start(1);
  // Starts true and is only ever and-ed, so one enabled item at one progress signal makes it false
  // for good.
  bool roadGrayed = true;
  QObject::connect(&workspace_->Job(), &AnalyzeJob::Progress, [&] {
    for (const int id : {CM_SELECTMARKETS, CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS})
      roadGrayed = roadGrayed && !program_->window->MenuAction(id)->isEnabled();
  });
  const QString told = Analyze();
  beat.stop();
  EXPECT_GT(beats, 0) << "all beats " << allBeats;  // the window's event loop ran while the worker worked
  EXPECT_TRUE(roadGrayed);
  // Exactly these three lines: a problem in any step would add a line of its own.
  EXPECT_EQ(told, "Pre-processing complete.\nCorrelation complete.\nNeural Nets Finished.");

  // The same report files as orvant-cli analyze, byte for byte.
  const std::string cliCsv = base_ / "cli-overview.csv";
  // Same data, networks and market order as the window's run, so any difference in the reports
  // comes from the way they were made.
  ASSERT_EQ(test::RunCommand(Cli("--overview-csv '" + cliCsv + "'")), 0);
  for (const std::string& market : markets_) {
    // CRUDE.DAT is reported in CRUDE.OUT. Existence is asserted first, so that the comparison
    // never rests on a file that was not written.
    const std::string report = market.substr(0, market.find('.')) + ".OUT";
    ASSERT_TRUE(fs::exists(base_ / "out/" + report)) << report;
    EXPECT_EQ(test::ReadFile(base_ / "out/" + report), test::ReadFile(base_ / "cli-out/" + report)) << report;
  }

  // The list's rows equal the cli's overview in the columns both hold.
  std::istringstream csv(test::ReadFile(cliCsv));
  std::string line;
  std::getline(csv, line);
  // Columns are found by their heading, so the order of the columns in the CSV file does not
  // matter.
  const QStringList headings = CsvFields(line);
  const std::pair<MarketColumn, QString> shared[] = {
      {MarketColumn::LastDate, "Last Date"}, {MarketColumn::Close, "Close"},
      {MarketColumn::Trend, "Trend"},        {MarketColumn::Outlook, "Outlook"},
      {MarketColumn::StopLoss, "Stop Loss"}, {MarketColumn::NeuralPrice, "Neural Price"}};
  int rows = 0;
  while (std::getline(csv, line)) {
    const QStringList fields = CsvFields(line);
    // The first CSV field is the market without its extension: CRUDE is looked up as CRUDE.DAT. A
    // negative index means that the list does not show it.
    const int row = List().List().VisibleIndexOf(fields[0].toStdString() + ".DAT");
    ASSERT_GE(row, 0) << line;
    for (const auto& [column, heading] : shared) {
      const int at = static_cast<int>(headings.indexOf(heading));
      ASSERT_GE(at, 0) << heading.toStdString();
      // Compared as displayed text, so rounding and number format have to agree too, not just the
      // values.
      EXPECT_EQ(List().Model().index(row, static_cast<int>(column)).data().toString(), fields[at])
          << line << " " << heading.toStdString();
    }
    ++rows;
  }
  // Without this count an overview with rows missing, or with a heading line alone, would pass the
  // loop above.
  EXPECT_EQ(rows, static_cast<int>(markets_.size()));

  // The menu stands as after the same steps taken one by one.
  qtest::Program byHand;
  byHand.state.Base_Path = base_.path();
  // Writes into cli-out, which is free for reuse now that the reports have been compared; the
  // window's own output stays as it was.
  byHand.state.paths = {base_ / "data", base_ / "cli-out", base_ / "nets"};
  SetMarketList(byHand.state, markets_);
  // Together with SetMarketList this confirms the selection without opening the Select Markets
  // dialog.
  byHand.frame->SelectionConfirmed();
  for (const int id : {CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS}) {
    // Each step closes with its own Information box, so one handler is registered per step, before
    // the step is triggered.
    qtest::WhenMessage("Information");
    byHand.Trigger(id);
    ASSERT_TRUE(qtest::ModalsHandled());
  }
  // Walks the ids as numbers, so each id from CM_ABOUT to CM_VERDICTHISTORY must have a menu
  // action; a gap would give a null pointer here.
  for (int id = CM_ABOUT; id <= CM_VERDICTHISTORY; ++id)
    EXPECT_EQ(program_->window->MenuAction(id)->isEnabled(), byHand.window->MenuAction(id)->isEnabled()) << id;
  EXPECT_EQ(program_->window->StatusTexts(), byHand.window->StatusTexts());
}

TEST_F(WorkspaceQtTest, TheStepsProblemsAreShownOnceAtTheEndEachNamingItsFile) {
  // Too short on purpose: PreProcess Data needs at least 48 lines. It makes the first step report
  // a problem, while the removed network makes the last one do so.
  test::WriteFile(base_ / "data/SHORT.DAT", test::SyntheticMarket(10, 230101, 20.0, 9));
  fs::remove(base_ / "nets/USDJPY.NET");
  List().Load(QString::fromStdString(base_ / "data"), program_->platform.Today().year);
  ASSERT_TRUE(qtest::WaitUntil([&] { return List().IsFilled(); }, "the market list filled"));
  TickAll();
  // Split into lines because the order counts: a step's problem comes before its closing line,
  // here SHORT.DAT, two closing lines, then USDJPY. The size is asserted before the lines are
  // indexed.
  const QStringList told = Analyze().split('\n');  // the one message of the run
  ASSERT_GE(told.size(), 4) << told.join('\n').toStdString();
  EXPECT_TRUE(told[0].contains("SHORT.DAT")) << told[0].toStdString();
  EXPECT_EQ(told[1], "Pre-processing complete.");
  EXPECT_EQ(told[2], "Correlation complete.");
  EXPECT_TRUE(told[3].contains("USDJPY")) << told[3].toStdString();
  // On a string list this looks for a whole line equal to the text, not for a part of one.
  EXPECT_FALSE(told.contains("Neural Nets Finished."));
  // As the menu's road leaves it: Run Neural Nets may run again.
  EXPECT_TRUE(program_->window->MenuAction(CM_RUNNEURALNETS)->isEnabled());
  EXPECT_FALSE(program_->window->MenuAction(CM_BASICREPORT)->isEnabled());
}

TEST_F(WorkspaceQtTest, TheToolbarHoldsTheDaysCommandsAndFollowsTheirMenuItems) {
  QStringList tools;
  for (QAction* action : workspace_->ToolBar().actions())
    if (!action->isSeparator()) tools << action->text();
  EXPECT_EQ(tools,
            (QStringList{"Analyze", "Update Markets", "Import CSV", "Chart", "Market Overview", "Verdict History"}));
  EXPECT_EQ(workspace_->AnalyzeAction()->shortcut(), QKeySequence(Qt::Key_F5));
  // Toolbar actions are found by object name, tool_ followed by the number of the menu command
  // they follow.
  auto* overview = program_->window->findChild<QAction*>(QStringLiteral("tool_%1").arg(CM_OVERVIEW));
  ASSERT_NE(overview, nullptr);
  EXPECT_FALSE(overview->isEnabled());  // as its menu item, until the markets are preprocessed
  for (const int id : {CM_UPDATEMARKETS, CM_IMPORTCSV, CM_CHART, CM_VERDICTHISTORY}) {
    auto* tool = program_->window->findChild<QAction*>(QStringLiteral("tool_%1").arg(id));
    ASSERT_NE(tool, nullptr) << id;
    EXPECT_TRUE(tool->isEnabled()) << id;
  }

  // F5 with nothing ticked says so.
  QString told;
  qtest::WhenModal("ORVANT 1.5", [&](QWidget& box) { told = qtest::AcceptMessage(box); });
  // Qt matches a shortcut only in the active window, so without this the key press might not reach
  // Analyze.
  QApplication::setActiveWindow(program_->window.get());
  QTest::keyClick(program_->window.get(), Qt::Key_F5);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(told, "No markets ticked.");

  TickAll();
  Analyze();
  // Asks the same action object as before the run, so it must have been enabled in place and not
  // replaced.
  EXPECT_TRUE(overview->isEnabled());
}

TEST_F(WorkspaceQtTest, CancelLeavesTheProgramAsItWas) {
  AddMadeMarkets(100);
  TickAll();
  // Taken before the run, to be compared once it has been cancelled.
  const QStringList status = program_->window->StatusTexts();
  // Returns while the job is still running, which is what lets the test find the button grayed and
  // press Cancel.
  workspace_->AnalyzeAction()->trigger();
  EXPECT_FALSE(workspace_->AnalyzeAction()->isEnabled());
  auto* cancel = program_->window->findChild<QPushButton*>("analyzeCancel");
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  ASSERT_TRUE(qtest::WaitUntil([&] { return !workspace_->Job().Running(); }, "Analyze ended"));
  // Lets events still queued when the job stopped be handled, so that the checks below see the
  // window at rest.
  QApplication::processEvents();
  EXPECT_EQ(workspace_->AnalyzeReport(), "Analyze was cancelled; nothing changed.");
  EXPECT_EQ(program_->state.Head, nullptr);
  EXPECT_EQ(program_->state.HeadFile, nullptr);
  EXPECT_FALSE(program_->frame->Session().Facts().selectionConfirmed);
  EXPECT_FALSE(program_->window->MenuAction(CM_PREPROCESSDATA)->isEnabled());
  EXPECT_TRUE(program_->window->MenuAction(CM_SELECTMARKETS)->isEnabled());
  EXPECT_TRUE(workspace_->AnalyzeAction()->isEnabled());
  EXPECT_EQ(program_->window->StatusTexts(), status);
  EXPECT_TRUE(fs::is_empty(base_ / "out"));  // Run Neural Nets never ran
  // The 100 made markets and the 4 copied ones: cancelling keeps the ticks.
  EXPECT_EQ(List().List().TickedFiles().size(), 104u);
}

TEST_F(WorkspaceQtTest, ARecentDataDirectoryActsAsPathsDataUntilSavePaths) {
  fs::create_directory(base_ / "other");
  // The new name shows which directory is listed, as GOLD.DAT exists only in this one.
  fs::copy_file(base_ / "data/SILVER.DAT", base_ / "other/GOLD.DAT");
  const QString other = QString::fromStdString(base_ / "other");
  const QString data = QString::fromStdString(base_ / "data");
  EXPECT_EQ(workspace_->RecentDirectories(), QStringList{data});  // the one of this run
  Stop();
  // Written between the two runs: after Stop, so that the closing run cannot overwrite it, and
  // before Start, so that the new run reads it.
  QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT"))
      .setValue("workspace/recentDataDirectories", QStringList{other});
  Start();
  EXPECT_EQ(workspace_->RecentDirectories(), (QStringList{data, other}));

  QMenu* recent = program_->window->findChild<QMenu*>("recentDataDirectories");
  ASSERT_NE(recent, nullptr);
  // The menu is never opened on screen, so the signal is sent by hand before its entries are read.
  emit recent->aboutToShow();
  QAction* choice = nullptr;
  for (QAction* action : recent->actions())
    if (action->text() == other) choice = action;
  ASSERT_NE(choice, nullptr);
  choice->trigger();

  EXPECT_EQ(program_->state.paths.dataDir, base_ / "other");
  EXPECT_TRUE(program_->window->StatusTexts().value(0).contains(other));
  ASSERT_TRUE(qtest::WaitUntil([&] { return List().IsFilled(); }, "the other directory listed"));
  EXPECT_EQ(Column(MarketColumn::Market), QStringList{"GOLD.DAT"});
  // The chosen directory moves to the front and is not listed twice.
  EXPECT_EQ(workspace_->RecentDirectories(), (QStringList{other, data}));
  EXPECT_FALSE(fs::exists(base_ / program_->state.PathFile));  // saved by Save Paths alone
}

TEST_F(WorkspaceQtTest, ADataDirectoryThatCannotBeListedIsSaidSo) {
  EXPECT_TRUE(List().CountText().startsWith("4 of 4 shown")) << List().CountText().toStdString();
  List().Load(QString::fromStdString(base_ / "gone"), program_->platform.Today().year);
  // Checked without waiting, so the emptied list and its message must be in place when Load
  // returns.
  EXPECT_EQ(List().Model().rowCount(), 0);
  EXPECT_TRUE(List().CountText().contains("cannot be read")) << List().CountText().toStdString();
  EXPECT_TRUE(List().CountText().contains(QString::fromStdString(base_ / "gone")));
}

TEST_F(WorkspaceQtTest, TheReportPanelShowsTheBasicReportDialogsTexts) {
  List().SetCurrentFile("SILVER.DAT");
  EXPECT_TRUE(workspace_->Report().toPlainText().contains("PreProcess Data has not run yet"));
  TickAll();
  Analyze();
  // SILVER.DAT is already the current file from the start of the test; going by way of DJIA.DAT
  // makes choosing it a change again.
  List().SetCurrentFile("DJIA.DAT");
  List().SetCurrentFile("SILVER.DAT");
  // The network's figures can arrive after the rest of the panel, so the text is polled until
  // their line is there.
  ASSERT_TRUE(qtest::WaitUntil([&] { return workspace_->Report().toPlainText().contains("Error of \"no change\":"); },
                               "the network's figures"));
  const MarketReport& panel = workspace_->Report().Shown();
  ASSERT_EQ(panel.market, "SILVER.DAT");
  ASSERT_FALSE(panel.sections.empty());
  const ReportSection& basic = panel.sections[0];
  EXPECT_EQ(basic.title, "Basic Report");
  QStringList shown;
  for (const auto& [label, value] : basic.rows) shown << QString::fromStdString(label + "\t" + value);
  const QString text = workspace_->Report().toPlainText();

  QStringList dialog;
  // The boxes nest: the handler for Basic Report is registered inside the picker's handler, before
  // View opens it, and the picker is cancelled once the report is closed.
  qtest::WhenModal("Select Market", [&](QWidget& picker) {
    ASSERT_TRUE(qtest::SelectText(picker, BasicReportPickerControl::Markets, "SILVER.DAT"));
    qtest::Click(picker, BasicReportPickerControl::Select);
    qtest::WhenModal("Basic Report", [&](QWidget& report) {
      using Report = BasicReportControl;
      // The third label is read from the dialog, not written out here; the other three are fixed
      // texts.
      for (const auto& [label, value] : {std::pair{QString("General Trend:"), Report::Trend},
                                         std::pair{qtest::Text(report, Report::ThirdLabel), Report::Third},
                                         std::pair{QString("Short-term Outlook:"), Report::Outlook},
                                         std::pair{QString("Trailing Stop Loss:"), Report::StopLoss}})
        dialog << label + "\t" + qtest::Text(report, value);
      qtest::ClickButton(report, "OK");
    });
    qtest::Click(picker, BasicReportPickerControl::View);
    qtest::ClickButton(picker, "Cancel");
  });
  program_->Trigger(CM_BASICREPORT);
  ASSERT_TRUE(qtest::ModalsHandled());
  ASSERT_EQ(dialog.size(), 4);
  // The panel's first row is the market itself, which the four dialog lines do not include, so it
  // is left out here and checked on its own.
  EXPECT_EQ(shown.mid(1), dialog);
  EXPECT_EQ(shown.value(0), "Market:\tSILVER");
  // What the panel shows on screen holds each of them.
  for (const QString& line : dialog) EXPECT_TRUE(text.contains(line.section('\t', 1))) << line.toStdString();
  EXPECT_TRUE(text.contains("Error of \"no change\":"));
  EXPECT_TRUE(text.contains("Last Day"));
}

TEST_F(WorkspaceQtTest, TicksFollowSelectMarketsDoneAndCancel) {
  // With all markets ticked beforehand, an empty Selected list proves that the dialog does not
  // take over the ticks.
  TickAll();
  using Select = SelectMarketsControl;
  QStringList openedWith;
  qtest::WhenModal("Select Markets", [&](QWidget& dialog) {
    openedWith = qtest::ListItems(dialog, Select::Selected);
    // SILVER.DAT is added before CRUDE.DAT, yet the ticked files are expected in listing order.
    ASSERT_TRUE(qtest::SelectText(dialog, Select::Available, "SILVER.DAT"));
    qtest::Click(dialog, Select::Add);
    ASSERT_TRUE(qtest::SelectText(dialog, Select::Available, "CRUDE.DAT"));
    qtest::Click(dialog, Select::Add);
    qtest::ClickButton(dialog, "Done");
  });
  program_->Trigger(CM_SELECTMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(openedWith.isEmpty());  // the dialog opens on an empty market list, as ever
  EXPECT_EQ(List().List().TickedFiles(), (std::vector<std::string>{"CRUDE.DAT", "SILVER.DAT"}));
  // Rows are CRUDE, DJIA, SILVER, USDJPY from 0, so row 2 is ticked and row 1 is not.
  EXPECT_EQ(List().Model().index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(List().Model().index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

  // The ticks are remembered for the data directory.
  Stop();
  Start();
  EXPECT_EQ(List().List().TickedFiles(), (std::vector<std::string>{"CRUDE.DAT", "SILVER.DAT"}));

  qtest::WhenModal("Select Markets", [&](QWidget& dialog) { qtest::ClickButton(dialog, "Cancel"); });
  program_->Trigger(CM_SELECTMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  // Cancel leaves no ticks at all; it does not bring back the two from before.
  EXPECT_TRUE(List().List().TickedFiles().empty());
}

TEST_F(WorkspaceQtTest, FilterTickShownAndTypeAheadThroughTheWidgets) {
  // A lower-case r is found in CRUDE and SILVER but not in DJIA or USDJPY, so the filter ignores
  // case.
  QTest::keyClicks(&List().FilterField(), "r");
  EXPECT_EQ(Column(MarketColumn::Market), (QStringList{"CRUDE.DAT", "SILVER.DAT"}));
  ASSERT_TRUE(qtest::ClickButton(List(), "Tick Shown"));
  // Clearing the filter brings all four rows back; only the two shown at the time may be ticked.
  List().FilterField().clear();
  EXPECT_EQ(List().List().TickedFiles(), (std::vector<std::string>{"CRUDE.DAT", "SILVER.DAT"}));
  QTableView& table = List().Table();
  table.setFocus();
  QTest::keyClicks(&table, "us");
  EXPECT_EQ(List().CurrentFile(), "USDJPY.DAT");
  // A click on a column's header sorts by it; the highlighted market stays highlighted.
  table.sortByColumn(static_cast<int>(MarketColumn::Close), Qt::DescendingOrder);
  // Descending order puts the highest close first. The highlight has to follow its market to the
  // new row, not stay on the old row number.
  EXPECT_EQ(Column(MarketColumn::Market).first(), "DJIA.DAT");
  EXPECT_EQ(List().CurrentFile(), "USDJPY.DAT");
  QTest::keyClick(&table, Qt::Key_Down);
  // The expected file is read from the row the table is on, so the check holds wherever the sort
  // has put USDJPY.DAT.
  EXPECT_EQ(List().CurrentFile(), Column(MarketColumn::Market).at(table.currentIndex().row()));
}

TEST_F(WorkspaceQtTest, TheChartFollowsTheHighlightedMarketAtOnce) {
  QTableView& table = List().Table();
  List().SetCurrentFile("DJIA.DAT");
  // No wait here or after the keys: the chart has to change within the same call.
  ASSERT_NE(workspace_->Chart().Market(), nullptr);
  EXPECT_EQ(workspace_->Chart().Market()->file, "DJIA.DAT");
  table.setFocus();
  QTest::keyClick(&table, Qt::Key_Down);
  EXPECT_EQ(workspace_->Chart().Market()->file, "SILVER.DAT");
  // Two steps up from SILVER.DAT in row 2 lead past DJIA.DAT to CRUDE.DAT in row 0.
  QTest::keyClick(&table, Qt::Key_Up);
  QTest::keyClick(&table, Qt::Key_Up);
  EXPECT_EQ(workspace_->Chart().Market()->file, "CRUDE.DAT");
  // The whole file: as many bars as the loader accepts lines.
  EXPECT_GT(workspace_->Chart().Market()->bars.size(), 2000u);
}

TEST_F(WorkspaceQtTest, TheLayoutAndClassicWindowComeBackAfterARestart) {
  QMainWindow& window = *program_->window;
  auto* report = window.findChild<QDockWidget*>("reportDock");
  ASSERT_NE(report, nullptr);
  window.addDockWidget(Qt::BottomDockWidgetArea, report);
  ASSERT_EQ(window.dockWidgetArea(report), Qt::BottomDockWidgetArea);
  Stop();
  Start();
  // Stop destroyed the old window with its docks, so the pointer must be fetched anew after each
  // Start.
  report = program_->window->findChild<QDockWidget*>("reportDock");
  EXPECT_EQ(program_->window->dockWidgetArea(report), Qt::BottomDockWidgetArea);

  program_->Trigger(CM_CLASSICWINDOW);
  EXPECT_TRUE(workspace_->IsClassic());
  auto* centre = program_->window->findChild<QStackedWidget*>("centre");
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->currentWidget(), program_->window->ClassicClient());
  QApplication::processEvents();
  EXPECT_FALSE(report->isVisible());
  const QImage client = program_->window->ClassicClient()->grab().toImage();
  ASSERT_FALSE(client.isNull());
  // The middle pixel stands for the client's background; the image is checked for null first,
  // since a null image has no pixels.
  EXPECT_EQ(client.pixelColor(client.width() / 2, client.height() / 2), QColor(128, 0, 0));
  EXPECT_TRUE(program_->window->MenuAction(CM_CLASSICWINDOW)->isChecked());

  Stop();
  Start();
  EXPECT_TRUE(workspace_->IsClassic());
  // The same command switches back. The dock must return to the bottom, which shows that a restart
  // in Classic Window did not lose the layout.
  program_->Trigger(CM_CLASSICWINDOW);
  report = program_->window->findChild<QDockWidget*>("reportDock");
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(program_->window->dockWidgetArea(report), Qt::BottomDockWidgetArea);
  program_->Trigger(CM_RESETLAYOUT);
  EXPECT_EQ(program_->window->dockWidgetArea(report), Qt::RightDockWidgetArea);
}

TEST_F(WorkspaceQtTest, DroppingCsvFilesOpensThePreviewOfEachInTurn) {
  test::WriteFile(
      base_ / "gold.csv", "Date,Open,High,Low,Close\n" + [] {
        // The lambda is called on the spot and gives 28 rows, 2024-02-01 to 2024-02-28; days below
        // 10 get a leading zero.
        std::string rows;
        for (int d = 1; d <= 28; ++d)
          rows += "2024-02-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",10,11,9,10.5\n";
        return rows;
      }());
  fs::copy_file(base_ / "gold.csv", base_ / "corn.csv");
  QStringList previews;
  // Four boxes are expected in turn: preview and Information for gold.csv, then both again for
  // corn.csv. There is none for README.txt.
  for (int i = 0; i < 2; ++i) {
    qtest::WhenModal("CSV Import Preview", [&](QWidget& preview) {
      previews << preview.findChild<QLineEdit*>("target")->text();
      ASSERT_TRUE(qtest::ClickButton(preview, "Import"));
    });
    qtest::WhenMessage("Information");
  }
  QMimeData data;
  // The text file is dropped along with the others to show that it neither blocks the drop nor
  // opens a preview.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(base_ / "gold.csv")),
                QUrl::fromLocalFile(QString::fromStdString(base_ / "corn.csv")),
                QUrl::fromLocalFile(QString::fromStdString(base_ / "data/README.txt"))});
  QWidget& window = *program_->window;
  const QPoint at(window.width() / 2, window.height() / 2);
  // Drag and drop is played by sending the events straight to the window, enter before drop. The
  // events only point to the data, which must live until both are handled.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(previews, (QStringList{"GOLD.DAT", "CORN.DAT"}));
  ASSERT_TRUE(qtest::WaitUntil([&] { return List().List().VisibleIndexOf("GOLD.DAT") >= 0; }, "the new market listed"));
  // Needs no wait of its own: by the time GOLD.DAT is listed, CORN.DAT has to be there too.
  EXPECT_GE(List().List().VisibleIndexOf("CORN.DAT"), 0);
}

TEST_F(WorkspaceQtTest, F1OpensTheUserGuideWhoseLinksAndSearchWork) {
  QApplication::setActiveWindow(program_->window.get());
  QTest::keyClick(program_->window.get(), Qt::Key_F1);
  UserGuide* guide = workspace_->Guide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isVisible());
  QTextBrowser& browser = guide->Browser();
  EXPECT_TRUE(browser.toPlainText().contains("ORVANT User Guide"));
  // Every link of the contents page leads to a page of the guide.
  const QStringList pages = UserGuide::Pages();
  EXPECT_GE(pages.size(), 4);
  // The first page is the contents page itself, so it is skipped.
  for (const QString& page : pages.mid(1)) {
    // Loaded again in each round because the page before replaced it, and because the browser
    // resolves the relative page name below against its current source.
    browser.setSource(QUrl(QStringLiteral("qrc:/guide/index.md")), QTextDocument::MarkdownResource);
    EXPECT_TRUE(browser.toMarkdown().contains("(" + page + ")")) << page.toStdString();
    browser.setSource(QUrl(page), QTextDocument::MarkdownResource);
    EXPECT_FALSE(browser.toPlainText().trimmed().isEmpty()) << page.toStdString();
  }
  // The search starts from the contents page again, not from the last page visited by the loop.
  browser.setSource(QUrl(QStringLiteral("qrc:/guide/index.md")), QTextDocument::MarkdownResource);
  guide->SearchField().setText("Classic Window");
  EXPECT_TRUE(guide->FindNext());
  EXPECT_TRUE(browser.textCursor().selectedText().contains("Classic Window", Qt::CaseInsensitive));
  guide->SearchField().setText("a phrase that no page holds");
  // A phrase without a match has to end in false, not in a search that goes round the pages.
  EXPECT_FALSE(guide->FindNext());
}

}  // namespace
