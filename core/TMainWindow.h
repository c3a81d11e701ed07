#pragma once
// The main window: an empty dark red client area under the menu "ORVANT2", whose sixteen
// commands run the program. Each command is thin: its preconditions, the step (a plain function
// of the subsystem that owns it), the menu event, the closing message.
#include <memory>
#include <string>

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

  // The sixteen commands, ids 101 to 116.
  void ABOUT();
  void REPORTPARAMETERS();
  void DATA();
  void OUTPUT();
  void NEURALNETS();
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
  // Analysis > Train Neural Nets...: networks for the chosen markets, with progress.
  void TRAINNETS();
  // Reports > Market Overview...: a table of every market of the analysis list.
  void OVERVIEW();
  // Reports > Verdict History...: the walk-forward test of the basic report.
  void VERDICTHISTORY();
  // Reports > Chart...: a market's whole history in a chart window of its own.
  void CHART();

  // The four menu events.
  void SelectionConfirmed();
  void PreprocessingComplete();
  void CorrelationComplete();
  void NeuralNetsFinished();

 private:
  void ReadPaths();
  // The status bar after every command: directory, markets, last date, step.
  void UpdateStatus();
  void Enable(int id);
  void Gray(int id);

  std::unique_ptr<DataFileEditor> editor_;  // at most one editor window, from its opening to its closing
};
