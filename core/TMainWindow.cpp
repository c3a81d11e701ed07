/*
 * Turns the main window's commands into dialogs, jobs and steps of the analysis session. Command
 * checks that the id is enabled, runs the window's own method or else an installed handler, then
 * refreshes the menu and status bar. The session holds the facts that decide what is enabled; the
 * window records events there and redraws from them. Whatever changes those facts outside Command
 * has to be followed by ShowSessionState, as the event methods at the end do.
 */
#include "core/TMainWindow.h"

#include "analysis/TrainingJob.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "core/AboutDialog.h"
#include "core/BaseDirDialog.h"
#include "core/DataDirDialog.h"
#include "core/MainMenu.h"
#include "core/MenuEnabling.h"
#include "core/NetsDirDialog.h"
#include "core/OutputDirDialog.h"
#include "core/StatusFields.h"
#include "marketdata/CsvImportJob.h"
#include "marketdata/DailyMarketPickerDialog.h"
#include "marketdata/DataFileEditor.h"
#include "marketdata/MarketFile.h"
#include "marketdata/SelectMarketsDialog.h"
#include "marketdata/UpdateMarketsJob.h"
#include "platform/Platform.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "reports/GraphMarketPickerDialog.h"
#include "reports/MarketOverview.h"
#include "reports/ReportParametersDialog.h"
#include "reports/VerdictHistoryDialog.h"

TMainWindow::TMainWindow(ProgramState& state, Platform& platform, std::string title, StartUp startUp)
    : TFrameWindow(state, platform, std::move(title)), session_(state, &platform) {
  // The menu has to be in place before ShowSessionState, which dereferences it.
  AssignMenu(ORVANT2Menu());
  // The directory the program was started in becomes the base directory, until the user picks
  // another.
  State().Base_Path = CurrentDirectory();
  if (startUp == StartUp::ReadPathsFile) {
    // Paths already in the state are dropped before the file is read.
    State().paths = PathsData{};
    ReadPaths();
  }
  ShowSessionState();
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::ReadPaths() {
  if (!ReadPathsFile(State().PathFile, State().paths)) {
    // The window does not exist yet: the message has no owner.
    GetPlatform().MessageBox(nullptr, "Could not find ORVANTX.PTH", kDefaultCaption, MessageForm::Refusal);
  }
}

void TMainWindow::GetWindowClass(WindowClass& windowClass) const {
  TFrameWindow::GetWindowClass(windowClass);
  windowClass.backgroundRed = 128;
  windowClass.backgroundGreen = 0;
  windowClass.backgroundBlue = 0;
  windowClass.icon = "orvant2";
}

void TMainWindow::Command(int id) {
  static const std::map<int, void (TMainWindow::*)()> table = {
      {CM_ABOUT, &TMainWindow::ABOUT},
      {CM_REPORTPARAMETERS, &TMainWindow::REPORTPARAMETERS},
      {CM_DATA, &TMainWindow::ChooseDataDir},
      {CM_OUTPUT, &TMainWindow::ChooseOutputDir},
      {CM_NEURALNETS, &TMainWindow::ChooseNetsDir},
      {CM_SAVEPATHS, &TMainWindow::SAVEPATHS},
      {CM_CHANGECURRENTDIRECTORY, &TMainWindow::CHANGECURRENTDIRECTORY},
      {CM_ADDDAILYDATA, &TMainWindow::ADDDAILYDATA},
      {CM_EDITDATAFILE, &TMainWindow::EDITDATAFILE},
      {CM_SELECTMARKETS, &TMainWindow::SELECTMARKETS},
      {CM_PREPROCESSDATA, &TMainWindow::PREPROCESSDATA},
      {CM_CORRELATE, &TMainWindow::CORRELATE},
      {CM_RUNNEURALNETS, &TMainWindow::RUNNEURALNETS},
      {CM_BASICREPORT, &TMainWindow::BASICREPORT},
      {CM_CORRELATION, &TMainWindow::CORRELATION},
      {CM_GRAPHS, &TMainWindow::GRAPHS},
      {CM_IMPORTCSV, &TMainWindow::IMPORTCSV},
      {CM_UPDATEMARKETS, &TMainWindow::UPDATEMARKETS},
      {CM_OVERVIEW, &TMainWindow::OVERVIEW},
      {CM_TRAINNETS, &TMainWindow::TRAINNETS},
      {CM_VERDICTHISTORY, &TMainWindow::VERDICTHISTORY},
  };
  // A grayed item cannot be chosen; a backend that still reports one is ignored.
  if (!CanRun(id)) return;
  // The window's own commands come first: a handler installed for an id in the table above is not
  // reached.
  if (const auto command = table.find(id); command != table.end()) {
    (this->*command->second)();
  } else if (const auto handler = installed_.find(id); handler != installed_.end()) {
    handler->second();
  }
  // Runs after cancelled dialogs too, as a command may have changed paths or facts without
  // reporting it.
  ShowSessionState();
}

bool TMainWindow::CanRun(int id) const {
  // For an item in the menu its present state decides. An id without an item falls back on the
  // enabling table, which refuses ids it does not know, even if a handler is installed.
  const TMenu& menu = *GetMenu();
  return menu.Has(id) ? menu.IsEnabled(id) : CommandEnabled(session_, id);
}

// A second handler for the same id replaces the first.
void TMainWindow::SetCommandHandler(int id, std::function<void()> handler) { installed_[id] = std::move(handler); }

void TMainWindow::SetMarketChartOpener(std::function<void(const std::string& file)> opener) {
  chartOpener_ = std::move(opener);
}

void TMainWindow::ShowSessionState() {
  ApplyMenuEnabling(session_, *GetMenu());
  // The current year settles the century of the dates shown.
  SetStatus(StatusFields(session_, GetPlatform().Today().year));
}

// Problems are shown before the step's own texts, and each text gets its own message.
void TMainWindow::Show(const StepOutcome& outcome) {
  ShowProblems(outcome.problems);
  for (const std::string& text : outcome.texts) ShowInformation(text);
}

// The dialog lives on the stack, so it is gone on return; only its exit code and what it wrote to
// the program state remain.
template <typename Dialog>
int TMainWindow::RunDialog() {
  Dialog dialog(this);
  return GetPlatform().ExecDialog(dialog);
}

// --- System ---

void TMainWindow::ABOUT() { RunDialog<AboutDialog>(); }

void TMainWindow::REPORTPARAMETERS() { RunDialog<ReportParametersDialog>(); }

void TMainWindow::ChooseDataDir() { RunDialog<DataDirDialog>(); }

void TMainWindow::ChooseOutputDir() { RunDialog<OutputDirDialog>(); }

void TMainWindow::ChooseNetsDir() { RunDialog<NetsDirDialog>(); }

void TMainWindow::SAVEPATHS() {
  // Enters the base directory first, so that a relative PathFile is resolved there whatever
  // directory an earlier command entered.
  EnterDirectory(State().Base_Path);
  if (const std::optional<Problem> problem = WritePathsFile(State().PathFile, State().paths))
    ShowRefusal("Could not write paths file " + State().PathFile + ": " + problem->detail + ".");
}

void TMainWindow::CHANGECURRENTDIRECTORY() {
  // The current directory follows the base directory only on OK.
  if (RunDialog<BaseDirDialog>() == IDOK) EnterDirectory(State().Base_Path);
}

// --- Data ---

void TMainWindow::ADDDAILYDATA() { RunDialog<DailyMarketPickerDialog>(); }

void TMainWindow::EDITDATAFILE() {
  if (editor_ != nullptr) {
    ShowRefusal("Only one edit window allowed.");
    return;
  }
  // The callback empties editor_, which allows the next edit window and lets CanClose pass. It
  // captures this window, so the window must outlive the editor.
  editor_ = OpenEditor(*this, [this] { editor_.reset(); });
}

void TMainWindow::IMPORTCSV() { ImportCsvFiles(*this); }

void TMainWindow::UPDATEMARKETS() { UpdateMarketsCommand(*this); }

// Without an editor the window may close at once; otherwise the editor is asked to close, and its
// refusal keeps the main window open.
bool TMainWindow::CanClose() { return editor_ == nullptr || editor_->CloseWindow(); }

// --- Analysis ---

void TMainWindow::SELECTMARKETS() {
  // A cancelled selection records no confirmation, though Command still refreshes the window
  // afterwards.
  if (RunDialog<SelectMarketsDialog>() == IDOK) SelectionConfirmed();
}

void TMainWindow::PREPROCESSDATA() { Show(session_.Preprocess()); }

void TMainWindow::CORRELATE() { Show(session_.Correlate()); }

void TMainWindow::RUNNEURALNETS() { Show(session_.RunNets()); }

void TMainWindow::TRAINNETS() { TrainNeuralNets(*this); }

// --- Reports ---

void TMainWindow::BASICREPORT() { RunDialog<BasicReportPickerDialog>(); }

void TMainWindow::CORRELATION() { RunDialog<CorrelationPickerDialog>(); }

void TMainWindow::GRAPHS() { RunDialog<GraphMarketPickerDialog>(); }

// The overview is told whether the nets have run, and gets the opener set by SetMarketChartOpener,
// which is empty if none was set.
void TMainWindow::OVERVIEW() { ShowMarketOverview(*this, session_.Facts().netsRun, chartOpener_); }

void TMainWindow::VERDICTHISTORY() { ShowVerdictHistory(*this); }

// --- The events of the road ---

void TMainWindow::SelectionConfirmed() {
  // The session records the event first, because the menu and status bar are worked out from its
  // facts.
  session_.ConfirmSelection();
  ShowSessionState();
}

void TMainWindow::PreprocessingComplete() {
  session_.PreprocessingComplete();
  ShowSessionState();
}

void TMainWindow::CorrelationComplete() {
  session_.CorrelationComplete();
  ShowSessionState();
}

void TMainWindow::NeuralNetsFinished() {
  session_.NeuralNetsFinished();
  ShowSessionState();
}
