#pragma once
// The main window: an empty dark red client area under the menu "ORVANT2", whose commands run
// the program. It owns the analysis session over the program state: an analysis command runs the
// session's step and shows the problems and texts it returns; the menu's states and the status
// bar are derived from the session's facts (core/MenuEnabling.h) after every command.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/AnalysisSession.h"
#include "platform/Application.h"

class DataFileEditor;

class TMainWindow : public TFrameWindow {
 public:
  enum class StartUp {
    ReadPathsFile,  // the desktop program: the paths file of the current directory is read
    Headless,       // orvant-cli: the caller sets the paths; no file is read, nothing shown
  };
  TMainWindow(ProgramState& state, Platform& platform, std::string title, StartUp startUp = StartUp::ReadPathsFile);
  ~TMainWindow() override;

  std::string GetClassName() const override { return "MainWindow"; }
  void GetWindowClass(WindowClass& windowClass) const override;
  void Command(int id) override;
  // Closing the main window closes the editor first, which may ask about unsaved changes.
  bool CanClose() override;
  // The editor window while one is open, or null.
  DataFileEditor* Editor() const { return editor_.get(); }
  // The analysis session over the window's program state.
  AnalysisSession& Session() { return session_; }
  const AnalysisSession& Session() const { return session_; }
  // Whether the command `id` may run now: its menu item's state, or the session's table for a
  // command that is no menu item (the workspace's Analyze).
  bool CanRun(int id) const;

  // The handler of a command that a view above this layer answers (Chart, Update Markets, the
  // View and Help items, Analyze): installed by that view; without one the command does nothing.
  void SetCommandHandler(int id, std::function<void()> handler);
  // What opens the chart of one market file of the data directory, for the lists that offer it
  // (Market Overview): installed by the chart's view; without one they offer no chart.
  void SetMarketChartOpener(std::function<void(const std::string& file)> opener);

  // The sixteen commands, ids 101 to 116.
  void ABOUT();
  void REPORTPARAMETERS();
  void ChooseDataDir();
  void ChooseOutputDir();
  void ChooseNetsDir();
  void SAVEPATHS();
  void CHANGECURRENTDIRECTORY();
  void ADDDAILYDATA();
  void EDITDATAFILE();
  void SELECTMARKETS();
  void PREPROCESSDATA();
  void CORRELATE();
  void RUNNEURALNETS();
  void BASICREPORT();
  void CORRELATION();
  void GRAPHS();
  // Data > Import CSV...: CSV files into market files of the data directory, each previewed.
  void IMPORTCSV();
  // Data > Update Markets...: new bars from CSV exports or a price source, merged into the
  // ticked market files.
  void UPDATEMARKETS();
  // Analysis > Train Neural Nets...: networks for the chosen markets, with progress.
  void TRAINNETS();
  // Reports > Market Overview...: a table of every market of the analysis list.
  void OVERVIEW();
  // Reports > Verdict History...: the walk-forward test of the basic report.
  void VERDICTHISTORY();

  // The four events of the road, recorded in the session by hand (a dialog or test that did the
  // step's work itself); the menu and status follow.
  void SelectionConfirmed();
  void PreprocessingComplete();
  void CorrelationComplete();
  void NeuralNetsFinished();

  // The menu's states and the status bar, derived from the session: after every command, and by
  // a view that changed the session (a worker's results taken over).
  void ShowSessionState();

 private:
  // Runs the dialog `Dialog` of this window; its result.
  template <typename Dialog>
  int RunDialog();
  void ReadPaths();
  // The problems of a step, then its texts, as message boxes owned by the window.
  void Show(const StepOutcome& outcome);

  AnalysisSession session_;
  std::map<int, std::function<void()>> installed_;            // the handlers of SetCommandHandler
  std::function<void(const std::string& file)> chartOpener_;  // from SetMarketChartOpener
  std::unique_ptr<DataFileEditor> editor_;  // at most one editor window, from its opening to its closing
};
