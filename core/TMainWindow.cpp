#include "core/TMainWindow.h"

#include <map>

#include "analysis/Correlation.h"
#include "analysis/FiniteValues.h"
#include "analysis/Indicators.h"
#include "analysis/NeuralNets.h"
#include "analysis/TrainingJob.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "core/AboutDialog.h"
#include "core/BaseDirDialog.h"
#include "core/ChartOpener.h"
#include "core/DataDirDialog.h"
#include "core/MainMenu.h"
#include "core/NetsDirDialog.h"
#include "core/OutputDirDialog.h"
#include "core/StatusFields.h"
#include "marketdata/CsvImportJob.h"
#include "marketdata/DailyMarketPickerDialog.h"
#include "marketdata/DataFileEditor.h"
#include "marketdata/MarketFile.h"
#include "marketdata/SelectMarketsDialog.h"
#include "platform/Platform.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "reports/GraphMarketPickerDialog.h"
#include "reports/MarketOverview.h"
#include "reports/ReportParametersDialog.h"
#include "reports/VerdictHistoryDialog.h"

TMainWindow::TMainWindow(ProgramState& state, Platform& platform, std::string title, StartUp startUp)
    : TFrameWindow(state, platform, std::move(title)) {
  AssignMenu(ORVANT2Menu());
  State().Base_Path = CurrentDirectory();
  if (startUp == StartUp::ReadPathsFile) {
    State().PathBoxData = PathsData{};
    ReadPaths();
  }
  UpdateStatus();
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::ReadPaths() {
  if (!ReadPathsFile(State().PathFile, State().PathBoxData)) {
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
      {CM_DATA, &TMainWindow::DATA},
      {CM_OUTPUT, &TMainWindow::OUTPUT},
      {CM_NEURALNETS, &TMainWindow::NEURALNETS},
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
      {CM_OVERVIEW, &TMainWindow::OVERVIEW},
      {CM_TRAINNETS, &TMainWindow::TRAINNETS},
      {CM_VERDICTHISTORY, &TMainWindow::VERDICTHISTORY},
      {CM_CHART, &TMainWindow::CHART},
  };
  const auto command = table.find(id);
  // A grayed item cannot be chosen; a backend that still reports one is ignored.
  if (command == table.end() || !GetMenu()->IsEnabled(id)) return;
  (this->*command->second)();
  UpdateStatus();
}

void TMainWindow::UpdateStatus() { SetStatus(StatusFields(State(), *GetMenu(), GetPlatform().Today().year)); }

void TMainWindow::Enable(int id) { GetMenu()->EnableMenuItem(id, MF_ENABLED); }
void TMainWindow::Gray(int id) { GetMenu()->EnableMenuItem(id, MF_GRAYED); }

// --- System ---

void TMainWindow::ABOUT() {
  AboutDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::REPORTPARAMETERS() {
  ReportParametersDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::DATA() {
  DataDirDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::OUTPUT() {
  OutputDirDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::NEURALNETS() {
  NetsDirDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::SAVEPATHS() {
  EnterDirectory(State().Base_Path);
  std::string error;
  if (!WritePathsFile(State().PathFile, State().PathBoxData, &error))
    ShowRefusal("Could not write paths file " + State().PathFile + ": " + error + ".");
}

void TMainWindow::CHANGECURRENTDIRECTORY() {
  BaseDirDialog dialog(this);
  if (GetPlatform().ExecDialog(dialog) == IDOK) EnterDirectory(State().Base_Path);
}

// --- Data ---

void TMainWindow::ADDDAILYDATA() {
  DailyMarketPickerDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::EDITDATAFILE() {
  if (editor_ != nullptr) {
    ShowRefusal("Only one edit window allowed.");
    return;
  }
  editor_ = OpenEditor(*this, [this] { editor_.reset(); });
}

void TMainWindow::IMPORTCSV() { ImportCsvFiles(*this); }

bool TMainWindow::CanClose() { return editor_ == nullptr || editor_->CloseWindow(); }

// --- Analysis ---

void TMainWindow::SELECTMARKETS() {
  SelectMarketsDialog dialog(this);
  if (GetPlatform().ExecDialog(dialog) == IDOK) SelectionConfirmed();
}

void TMainWindow::PREPROCESSDATA() {
  ProgramState& state = State();
  if (state.Head == nullptr) {
    ShowRefusal("No markets selected.");
    return;
  }
  if (state.HeadFile != nullptr) CleanUp2(state);
  Problems problems;
  {
    WaitCursor wait(GetPlatform());
    problems = LoadMarketsWithIndicators(state);
    for (const std::string& file : DropMarketsNotFinite(state))
      problems.emplace_back(ProblemKind::ValuesTooLarge, file);
  }
  ShowProblems(problems);
  PreprocessingComplete();
  ShowInformation("Pre-processing complete.");
}

void TMainWindow::CORRELATE() {
  ProgramState& state = State();
  if (state.HeadFile == nullptr) {
    ShowRefusal("You must pre-process first.");
    return;
  }
  if (state.HeadFile->next == nullptr) {
    ShowRefusal("You must select more than one market.");
    return;
  }
  if (state.HeadLine != nullptr) CleanUp3(state);
  {
    WaitCursor wait(GetPlatform());
    CorrelateMarkets(state);
  }
  CorrelationComplete();
  ShowInformation("Correlation complete.");
}

void TMainWindow::RUNNEURALNETS() {
  const NeuralNetsRun run = RunNeuralNets(State(), GetPlatform());
  ShowProblems(run.problems);
  if (!run.finished) return;
  NeuralNetsFinished();
  ShowInformation("Neural Nets Finished.");
}

void TMainWindow::TRAINNETS() { TrainNeuralNets(*this); }

// --- Reports ---

void TMainWindow::BASICREPORT() {
  BasicReportPickerDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::CORRELATION() {
  CorrelationPickerDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::GRAPHS() {
  GraphMarketPickerDialog dialog(this);
  GetPlatform().ExecDialog(dialog);
}

void TMainWindow::OVERVIEW() { ShowMarketOverview(*this, GetMenu()->IsEnabled(CM_BASICREPORT)); }

void TMainWindow::VERDICTHISTORY() { ShowVerdictHistory(*this); }

void TMainWindow::CHART() { OpenChart(*this); }

// --- Menu events ---

void TMainWindow::SelectionConfirmed() {
  for (int id = CM_PREPROCESSDATA; id <= CM_GRAPHS; ++id) Gray(id);
  Gray(CM_OVERVIEW);
  if (State().Head != nullptr) Enable(CM_PREPROCESSDATA);
}

void TMainWindow::PreprocessingComplete() {
  const AnalData* head = State().HeadFile;
  if (head != nullptr && head->next != nullptr) Enable(CM_CORRELATE);
  Enable(CM_RUNNEURALNETS);
  Enable(CM_GRAPHS);
  Enable(CM_OVERVIEW);
  Gray(CM_PREPROCESSDATA);
}

void TMainWindow::CorrelationComplete() {
  Enable(CM_CORRELATION);
  Gray(CM_CORRELATE);
}

void TMainWindow::NeuralNetsFinished() {
  Enable(CM_BASICREPORT);
  Gray(CM_RUNNEURALNETS);
}
