/*
 * Fits a market list, a report panel and a chart into the main window and keeps them in step with
 * the program's session. The constructor builds the widgets, takes over four of the frame's
 * commands, restores the saved layout and lists the data directory. From then on FollowCommand()
 * reloads the list when its files may have changed, and Refresh() lays the session's results over
 * the list and the report. Highlighting a market leads to ShowReport() and ShowChart(), and the
 * network's figures follow later from the judge. Analyze() runs a job whose results reach the
 * session only in TakeOverAnalysis().
 */
#include "desktop/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "desktop/AnalyzeJob.h"
#include "desktop/ChartWidget.h"
#include "desktop/ChartWindow.h"
#include "desktop/MarketListView.h"
#include "desktop/MarketTableModel.h"
#include "desktop/NetworkJudge.h"
#include "desktop/ReportPanel.h"
#include "desktop/UserGuide.h"
#include "marketdata/CsvImportJob.h"
#include "platform/Application.h"
#include "platform/Platform.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace {

const char kLayoutKey[] = "workspace/layout";
const char kClassicKey[] = "workspace/classic";
const char kRecentKey[] = "workspace/recentDataDirectories";
constexpr int kRecentCount = 8;

QSettings Settings() { return QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")); }

bool IsCsv(const QUrl& url) {
  return url.isLocalFile() &&
         QFileInfo(url.toLocalFile()).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
}

// Keeps the local CSV files of a drag and passes over the rest, so a mixed drop still counts. The
// result is empty when the data is null or holds no URLs.
QStringList CsvFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (IsCsv(url)) files << url.toLocalFile();
  return files;
}

}  // namespace

void Workspace::InstallInto(QtPlatform& platform) {
  // Nothing keeps the pointer: the workspace becomes a child of the window, which deletes it.
  platform.SetMainWindowSetup([](QtMainWindow& window) { new Workspace(window); });
}

Workspace::Workspace(QtMainWindow& window)
    : QObject(&window),
      window_(window),
      frame_(dynamic_cast<TMainWindow&>(window.Frame())),
      state_(window.Frame().State()) {
  setObjectName(QStringLiteral("workspace"));
  centre_ = new QStackedWidget(&window_);
  centre_->setObjectName(QStringLiteral("centre"));
  // Taken out first because setCentralWidget() below would delete the old central widget. It
  // becomes page 0 and the chart page 1, the indexes SetClassic() uses.
  centre_->addWidget(window_.takeCentralWidget());  // the classic client area
  // The chart of the highlighted market, in the centre.
  chart_ = new ChartWidget(centre_);
  chart_->setObjectName(QStringLiteral("chart"));
  centre_->addWidget(chart_);
  window_.setCentralWidget(centre_);
  BuildDocks();
  BuildToolBar();
  BuildRecentMenu();
  // Saved before any remembered layout is restored, so Reset Layout has the built arrangement to
  // return to.
  firstLayout_ = window_.saveState();

  frame_.SetCommandHandler(CM_CLASSICWINDOW, [this] { SetClassic(!classic_); });
  frame_.SetCommandHandler(CM_RESETLAYOUT, [this] { ResetLayout(); });
  frame_.SetCommandHandler(CM_USERGUIDE, [this] { ShowUserGuide(); });
  frame_.SetCommandHandler(CM_ANALYZE, [this] { Analyze(); });
  job_ = new AnalyzeJob(this);
  judge_ = new NetworkJudge(CurrentYear(), this);
  // The answer comes some time after the question, perhaps with another market highlighted by
  // then; ShowSection() compares the market and ignores a stale one.
  connect(judge_, &NetworkJudge::Judged, this, [this](const QString& file, const ReportSection& figures) {
    report_->ShowSection(file.toStdString(), figures);
  });
  connect(job_, &AnalyzeJob::Finished, this, &Workspace::AnalyzeFinished);
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("analyzeProgress"));
  progress_->setRange(0, AnalyzeJob::kSteps);
  progress_->setFormat(tr("Analyze: %p%"));
  cancel_ = new QPushButton(tr("Cancel"));
  cancel_->setObjectName(QStringLiteral("analyzeCancel"));
  window_.statusBar()->addPermanentWidget(progress_);
  window_.statusBar()->addPermanentWidget(cancel_);
  progress_->hide();
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, job_, &AnalyzeJob::Cancel);
  connect(job_, &AnalyzeJob::Progress, this, [this](int step, const QString& text) {
    // Step 1 leaves the bar at 0 and step 3 puts it at 2: the step being reported does not count
    // as done.
    progress_->setValue(step - 1);
    progress_->setFormat(tr("Analyze: %1").arg(text));
  });
  if (QAction* classic = window_.MenuAction(CM_CLASSICWINDOW)) classic->setCheckable(true);
  connect(&window_, &QtMainWindow::CommandRun, this, &Workspace::FollowCommand);
  connect(&window_, &QtMainWindow::Closing, this, &Workspace::SaveLayout);
  connect(marketList_, &MarketListView::CurrentChanged, this, &Workspace::ShowReport);
  connect(marketList_, &MarketListView::CurrentChanged, this, &Workspace::ShowChart);
  connect(&marketList_->Table(), &QTableView::doubleClicked, this, &Workspace::OpenChartWindow);
  // A newly filled list has to be given the session's verdicts again, and the report has to match
  // its current row.
  connect(marketList_, &MarketListView::Filled, this, &Workspace::Refresh);

  window_.setAcceptDrops(true);
  window_.installEventFilter(this);

  const QSettings settings = Settings();
  const QByteArray layout = settings.value(kLayoutKey).toByteArray();
  // Qt matches saved docks and toolbars by object name, so renaming one loses its remembered
  // place.
  if (!layout.isEmpty()) window_.restoreState(layout);
  if (window_.size().width() < 900) window_.resize(1240, 720);
  if (layout.isEmpty()) {
    // The first layout shares the width once the window has laid itself out: the list and the
    // report beside a chart about as wide as the list.
    QTimer::singleShot(0, this, [this] {
      // At a width of 1240 this asks for 545 pixels for the list and 285 for the report, and the
      // centre takes the rest. The first layout is saved again so that Reset Layout brings back
      // these widths.
      const int width = window_.width();
      window_.resizeDocks({listDock_, reportDock_}, {width * 44 / 100, width * 23 / 100}, Qt::Horizontal);
      firstLayout_ = window_.saveState();
    });
  }
  // Comes after the docks, the toolbar and the layout are in place, since it shows or hides them
  // and may save or restore the layout.
  SetClassic(settings.value(kClassicKey, false).toBool());

  RememberDirectory(DataDirectory());
  marketList_->Load(DataDirectory(), CurrentYear());
  Refresh();
}

Workspace::~Workspace() {
  // The frame window may outlive the window on screen: its commands no longer reach this.
  for (const int id : {CM_CLASSICWINDOW, CM_RESETLAYOUT, CM_USERGUIDE, CM_ANALYZE}) frame_.SetCommandHandler(id, [] {});
}

void Workspace::BuildDocks() {
  window_.setDockNestingEnabled(true);
  // Made without a parent: the dock's setWidget() takes ownership, as it does for the report
  // below.
  marketList_ = new MarketListView;
  listDock_ = new QDockWidget(tr("Markets"), &window_);
  listDock_->setObjectName(QStringLiteral("marketsDock"));
  listDock_->setWidget(marketList_);
  window_.addDockWidget(Qt::LeftDockWidgetArea, listDock_);
  report_ = new ReportPanel;
  reportDock_ = new QDockWidget(tr("Report"), &window_);
  reportDock_->setObjectName(QStringLiteral("reportDock"));
  reportDock_->setWidget(report_);
  window_.addDockWidget(Qt::RightDockWidgetArea, reportDock_);
}

void Workspace::BuildToolBar() {
  toolBar_ = new QToolBar(tr("Workspace"), &window_);
  toolBar_->setObjectName(QStringLiteral("workspaceToolBar"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  window_.addToolBar(Qt::TopToolBarArea, toolBar_);
  analyze_ = toolBar_->addAction(tr("Analyze"));
  analyze_->setObjectName(QStringLiteral("analyze"));
  analyze_->setShortcut(QKeySequence(Qt::Key_F5));
  analyze_->setToolTip(tr("Analyze the ticked markets: PreProcess Data, Correlate and Run Neural Nets (F5)"));
  // Goes through the command and does not call Analyze() directly, so the button takes the same
  // way as the menu item.
  connect(analyze_, &QAction::triggered, this, [this] { window_.RunCommand(CM_ANALYZE); });
  toolBar_->addSeparator();
  const struct {
    int id;
    const char* text;
  } commands[] = {{CM_UPDATEMARKETS, "Update Markets"},
                  {CM_IMPORTCSV, "Import CSV"},
                  {CM_CHART, "Chart"},
                  {CM_OVERVIEW, "Market Overview"},
                  {CM_VERDICTHISTORY, "Verdict History"}};
  for (const auto& command : commands) {
    QAction* action = toolBar_->addAction(tr(command.text));
    action->setObjectName(QStringLiteral("tool_%1").arg(command.id));
    // Copied because the lambda outlives this function, and with it the commands array that the
    // loop variable refers to.
    const int id = command.id;
    // Chart opens the highlighted market; OpenChartWindow() falls back on the command itself when
    // there is none.
    if (id == CM_CHART)
      connect(action, &QAction::triggered, this, &Workspace::OpenChartWindow);
    else
      connect(action, &QAction::triggered, this, [this, id] { window_.RunCommand(id); });
    // The tool follows its menu item's graying; a command this program lacks stays grayed.
    QAction* item = window_.MenuAction(id);
    action->setEnabled(item != nullptr && item->isEnabled());
    if (item != nullptr)
      connect(item, &QAction::changed, action, [action, item] { action->setEnabled(item->isEnabled()); });
  }
}

void Workspace::BuildRecentMenu() {
  QMenu* system = window_.Popup(QStringLiteral("&System"));
  if (system == nullptr) return;
  recentMenu_ = new QMenu(tr("Recent Data Directories"), system);
  recentMenu_->setObjectName(QStringLiteral("recentDataDirectories"));
  // Beside Paths, whose Data... it stands for.
  QAction* before = nullptr;
  const QList<QAction*> items = system->actions();
  // Without a break the last submenu wins, and the new menu goes in front of the item after it. If
  // no item follows a submenu, before stays null and insertMenu() appends at the end.
  for (int i = 0; i + 1 < items.size(); ++i)
    if (items[i]->menu() != nullptr) before = items[i + 1];
  system->insertMenu(before, recentMenu_);
  // Filled anew at each opening, so directories remembered since the last time appear. The lambda
  // holds its own copy of the directory, as the list is gone by the time an entry is clicked.
  connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
    recentMenu_->clear();
    for (const QString& directory : RecentDirectories()) {
      QAction* action = recentMenu_->addAction(directory);
      connect(action, &QAction::triggered, this, [this, directory] { ChooseRecent(directory); });
    }
    if (recentMenu_->isEmpty()) recentMenu_->addAction(tr("(none yet)"))->setEnabled(false);
  });
}

QStringList Workspace::RecentDirectories() const { return Settings().value(kRecentKey).toStringList(); }

void Workspace::RememberDirectory(const QString& directory) {
  if (directory.isEmpty()) return;
  QStringList recent = RecentDirectories();
  // Removing before prepending moves a known directory to the front without a duplicate: A, B, C
  // becomes C, A, B when C is chosen. The match is on the exact text, so two spellings of one
  // directory are two entries.
  recent.removeAll(directory);
  recent.prepend(directory);
  while (recent.size() > kRecentCount) recent.removeLast();
  Settings().setValue(kRecentKey, recent);
}

void Workspace::ChooseRecent(const QString& directory) {
  // As System > Paths > Data... does: the data directory of this run, saved by Save Paths.
  state_.paths.dataDir = directory.toStdString();
  frame_.ShowSessionState();
  // The path now differs from the listed directory, which makes FollowCommand() load the new one
  // and remember it. Choosing the directory already listed loads nothing.
  FollowCommand(CM_DATA);
}

QString Workspace::DataDirectory() const {
  // A relative path counts from Base_Path: with /opt/app as the base, ../data gives /opt/data. The
  // dots are resolved in the text alone, without looking at the disk. FollowCommand() compares
  // this text with the list's directory to notice a change.
  const std::filesystem::path data(state_.paths.dataDir);
  if (data.is_absolute()) return QString::fromStdString(data.string());
  return QString::fromStdString((std::filesystem::path(state_.Base_Path) / data).lexically_normal().string());
}

int Workspace::CurrentYear() const { return frame_.GetPlatform().Today().year; }

// Runs after a command of the window and works out what changed by comparing state, so a command
// that alters the data directory needs no case of its own.
void Workspace::FollowCommand(int id) {
  if (id == CM_SELECTMARKETS)
    marketList_->ChangeList([this](MarketList& list) { list.FollowMarketList(state_); }, true);
  const QString directory = DataDirectory();
  // The last three commands can change the files while the directory stays the same, so comparing
  // paths would miss them.
  if (directory != marketList_->Directory() || id == CM_IMPORTCSV || id == CM_ADDDAILYDATA || id == CM_UPDATEMARKETS) {
    RememberDirectory(directory);
    marketList_->Load(directory, CurrentYear());
  }
  // A command can change whether the road may run, so the toolbar's action is asked for afresh.
  analyze_->setEnabled(frame_.CanRun(CM_ANALYZE));
  Refresh();
}

// Brings the list and the report in line with the session's facts. Without preprocessed data the
// verdicts are cleared, so none from an earlier state stay in view. The report is made anew even
// if the highlighted market is the same, which also puts its question to the judge again.
void Workspace::Refresh() {
  const SessionFacts& facts = frame_.Session().Facts();
  const bool preprocessed = facts.preprocessed;
  const bool netsRun = facts.netsRun;
  marketList_->ChangeList([&](MarketList& list) {
    if (preprocessed)
      list.ShowAnalysis(state_, netsRun, CurrentYear());
    else
      list.ClearAnalysis();
  });
  ShowReport(marketList_->CurrentFile());
}

void Workspace::ShowReport(const QString& file) {
  if (file.isEmpty()) {
    report_->ShowNothing();
    return;
  }
  MarketReport report = MakeMarketReport(state_, frame_.Session().Facts(), file.toStdString(), CurrentYear());
  // Holds the place until the judge answers. ShowSection() replaces a section by its title, so
  // this title has to equal that of the judge's section, or both would be shown.
  report.sections.push_back({"Network", {}, {"Judging the network on the market's last days..."}});
  report_->Show(report);
  // The question is put together from state_ here, on the window's thread; the worker is handed
  // only the question.
  judge_->Ask(MarketNetworkQuestion(state_, file.toStdString()));
}

std::string Workspace::NetsDirectory() const {
  const std::filesystem::path nets(state_.paths.netsDir);
  if (nets.is_absolute()) return nets.string();
  return (std::filesystem::path(state_.Base_Path) / nets).lexically_normal().string();
}

void Workspace::ShowChart(const QString& file) {
  // With no market highlighted the last chart stays, unlike the report, which is emptied.
  if (file.isEmpty()) return;
  // A problem goes to the status bar for eight seconds, not into a dialog, which would interrupt
  // moving through the list.
  if (const std::optional<Problem> problem =
          chart_->ShowMarket(DataDirectory().toStdString(), NetsDirectory(), file.toStdString()))
    window_.statusBar()->showMessage(QString::fromStdString(ProblemText(*problem)), 8000);
}

void Workspace::OpenChartWindow() {
  const QString file = marketList_->CurrentFile();
  if (file.isEmpty()) {
    window_.RunCommand(CM_CHART);  // the chart's own picker
    return;
  }
  ChartWindow::Open(DataDirectory().toStdString(), NetsDirectory(), file.toStdString());
}

void Workspace::SetClassic(bool classic) {
  // Has to come before classic_ changes and the docks are hidden: SaveLayout() does nothing in
  // classic mode, and a later save would record hidden docks.
  if (classic && !classic_) SaveLayout();
  classic_ = classic;
  centre_->setCurrentIndex(classic ? 0 : 1);
  listDock_->setVisible(!classic);
  reportDock_->setVisible(!classic);
  toolBar_->setVisible(!classic);
  // Restored after the docks are made visible, because the saved state also holds their
  // visibility: a dock the user had closed is closed again.
  if (!classic) {
    const QByteArray layout = Settings().value(kLayoutKey).toByteArray();
    if (!layout.isEmpty()) window_.restoreState(layout);
  }
  // Keeps the tick right when the change did not come from the menu, as from ResetLayout().
  // setChecked() does not emit triggered, so the command is not run again.
  if (QAction* item = window_.MenuAction(CM_CLASSICWINDOW)) item->setChecked(classic);
  Settings().setValue(kClassicKey, classic);
}

void Workspace::ResetLayout() {
  // Leaves classic mode first, or the centre would stay on the classic page and SaveLayout() below
  // would store nothing.
  if (classic_) SetClassic(false);
  window_.restoreState(firstLayout_);
  listDock_->show();
  reportDock_->show();
  toolBar_->show();
  SaveLayout();
}

void Workspace::SaveLayout() const {
  // The classic window's hidden docks are not a layout to come back to.
  if (classic_) return;
  Settings().setValue(kLayoutKey, window_.saveState());
}

void Workspace::ShowUserGuide() {
  // Made on first use and then kept, so reopening the guide returns to the page last read.
  if (guide_ == nullptr) guide_ = new UserGuide(&window_);
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
}

void Workspace::ImportFiles(const QStringList& files) {
  // The list is loaded once, after the last file, and not after each import.
  for (const QString& file : files) ImportCsvFile(frame_, file.toStdString());
  frame_.ShowSessionState();
  FollowCommand(CM_IMPORTCSV);
}

// Handles drags and drops that carry at least one CSV file. Returning true ends the event here;
// others go on to the window's usual handling.
bool Workspace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // Fits both event types, since QDragEnterEvent derives from QDragMoveEvent.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!CsvFiles(drag->mimeData()).isEmpty()) {
        drag->acceptProposedAction();
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      // The paths are copied out now because the event's data is not there any more when the
      // delayed import runs.
      const QStringList files = CsvFiles(drop->mimeData());
      if (!files.isEmpty()) {
        drop->acceptProposedAction();
        // The previews are modal: they open once the drop has ended.
        QTimer::singleShot(0, this, [this, files] { ImportFiles(files); });
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void Workspace::Analyze() {
  // One job at a time. Both early returns come before anything is marked busy, so they leave
  // nothing to undo.
  if (job_->Running()) return;
  const std::vector<std::string> files = marketList_->List().TickedFiles();
  if (files.empty()) {
    frame_.ShowRefusal("No markets ticked.");
    return;
  }
  // The road's items wait until the results are the program's.
  frame_.Session().SetRoadBusy(true);
  frame_.ShowSessionState();
  analyze_->setEnabled(false);
  progress_->setValue(0);
  progress_->show();
  cancel_->show();
  job_->Start(state_, files);
}

void Workspace::AnalyzeFinished() {
  // A modal dialog open now reads the lists that the take-over replaces: it waits until the
  // dialog has closed.
  if (QApplication::activeModalWidget() != nullptr) {
    // Tries again every 100 ms while a dialog is open. Nothing below has run by then, so the road
    // stays busy and the progress bar stays in view.
    QTimer::singleShot(100, this, &Workspace::AnalyzeFinished);
    return;
  }
  progress_->hide();
  cancel_->hide();
  // Cleared before either path asks CanRun() and shows the session's state, so both see the road
  // free again.
  frame_.Session().SetRoadBusy(false);
  const AnalyzeOutcome& outcome = job_->Outcome();
  if (outcome.cancelled) {
    frame_.ShowSessionState();
    analyze_->setEnabled(frame_.CanRun(CM_ANALYZE));
    // The job's results are not taken over on this path, so the session keeps those it had before.
    analyzeReport_ = tr("Analyze was cancelled; nothing changed.");
    window_.statusBar()->showMessage(analyzeReport_, 5000);
    emit AnalyzeEnded();
    return;
  }
  TakeOverAnalysis();
}

void Workspace::TakeOverAnalysis() {
  // A copy, because hadProblems is still read after AnalyzeEnded, whose receivers could start the
  // job again.
  const AnalyzeOutcome outcome = job_->Outcome();
  // The results become the program's: the menu stands as after the same steps taken one by one.
  frame_.Session().TakeOver(job_->Session());
  frame_.ShowSessionState();
  analyze_->setEnabled(frame_.CanRun(CM_ANALYZE));
  // The ticks are set from the program's market list as it stands after the take-over, as
  // FollowCommand() does after Select Markets.
  marketList_->ChangeList([this](MarketList& list) { list.FollowMarketList(state_); }, true);
  Refresh();
  QStringList lines;
  for (const std::string& line : outcome.lines) lines << QString::fromStdString(line);
  analyzeReport_ = lines.join(QLatin1Char('\n'));
  // Sent before the closing message, so receivers find the list and the report already refreshed
  // and do not wait for the box.
  emit AnalyzeEnded();
  // One list at the end, in place of a message after each step.
  frame_.GetPlatform().MessageBox(&frame_, analyzeReport_.toStdString(), "Analyze",
                                  outcome.hadProblems ? MessageForm::Refusal : MessageForm::Information);
}
