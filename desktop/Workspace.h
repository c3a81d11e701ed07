#pragma once
// The workspace in the main window's client area: the market list and the report panel in dock
// widgets, the chart's place in the centre, a toolbar of the day's commands. The docks' layout
// is remembered from one run to the next and View > Reset Layout brings the first one back;
// View > Classic Window shows the empty client area of the window class instead (remembered
// too). The workspace follows the program's commands: another data directory lists its markets,
// Select Markets' Done ticks the selection and its Cancel clears the ticks, and each step of the
// road fills in the list's verdicts and the report. CSV files dropped on the window are each
// imported as Import CSV... imports them.
#include <QObject>
#include <QStringList>

class AnalyzeJob;
class ChartWidget;
class QAction;
class QProgressBar;
class QPushButton;
class QDockWidget;
class QMenu;
class QStackedWidget;
class QToolBar;
class QtMainWindow;
class TMainWindow;
class MarketListView;
class NetworkJudge;
class ReportPanel;
class UserGuide;
struct ProgramState;

class Workspace : public QObject {
  Q_OBJECT
 public:
  // Builds the workspace into `window` (whose child it becomes).
  explicit Workspace(QtMainWindow& window);
  ~Workspace() override;

  // Installs a workspace into every main window `platform` shows.
  static void InstallInto(class QtPlatform& platform);

  MarketListView& Markets() const { return *marketList_; }
  ReportPanel& Report() const { return *report_; }
  ChartWidget& Chart() const { return *chart_; }
  QToolBar& ToolBar() const { return *toolBar_; }
  QAction* AnalyzeAction() const { return analyze_; }
  bool IsClassic() const { return classic_; }
  void SetClassic(bool classic);
  void ResetLayout();
  void ShowUserGuide();
  UserGuide* Guide() const { return guide_; }
  // The data directories chosen last, newest first.
  QStringList RecentDirectories() const;
  // Imports the CSV files `files`, one preview after the other, and lists the new markets.
  void ImportFiles(const QStringList& files);
  // Analyze: the ticked markets through the road on a worker thread.
  void Analyze();
  AnalyzeJob& Job() const { return *job_; }
  // The text of the last Analyze's closing list.
  const QString& AnalyzeReport() const { return analyzeReport_; }

 signals:
  // An Analyze ended: its results are the program's, or it was cancelled.
  void AnalyzeEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AnalyzeFinished();
  void TakeOverAnalysis();
  void BuildDocks();
  void BuildToolBar();
  void BuildRecentMenu();
  void FollowCommand(int id);
  void Refresh();
  void ShowReport(const QString& file);
  void ShowChart(const QString& file);
  // The chart's window on the highlighted market (the toolbar's Chart, a double click).
  void OpenChartWindow();
  std::string NetsDirectory() const;
  void RememberDirectory(const QString& directory);
  void ChooseRecent(const QString& directory);
  QString DataDirectory() const;
  void SaveLayout() const;
  int CurrentYear() const;

  QtMainWindow& window_;
  TMainWindow& frame_;
  ProgramState& state_;
  QStackedWidget* centre_ = nullptr;
  ChartWidget* chart_ = nullptr;
  QDockWidget* listDock_ = nullptr;
  QDockWidget* reportDock_ = nullptr;
  MarketListView* marketList_ = nullptr;
  ReportPanel* report_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QAction* analyze_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  UserGuide* guide_ = nullptr;
  AnalyzeJob* job_ = nullptr;
  NetworkJudge* judge_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QString analyzeReport_;
  QByteArray firstLayout_;
  bool classic_ = false;
};
