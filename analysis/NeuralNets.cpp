#include "analysis/NeuralNets.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/FiniteValues.h"
#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "analysis/ReportFile.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/Platform.h"

namespace {

// The network file of the record in hand: its name up to the first "." and ".NET".
void NameNetworkFile(ProgramState& state, NetworkStore& store) {
  std::string name = state.CurrFile->name;
  name.erase(std::min(name.find('.'), name.size()));
  store.WeightsFile = name + ".NET";
  store.MinMaxFile = store.WeightsFile;
}

// Evaluates every market in list order; stops at the first whose network file is missing.
// False when it stopped there.
bool EvaluateMarkets(ProgramState& state, NetworkStore& store, Problems& problems) {
  for (state.CurrFile = state.HeadFile; state.CurrFile != nullptr; state.CurrFile = state.CurrFile->next) {
    NameNetworkFile(state, store);
    const Problems unread = ReadNetsData(state, store);
    if (!unread.empty()) {
      problems.insert(problems.end(), unread.begin(), unread.end());
      return false;
    }
    RunNetwork(state, store);
    RunScale(state);
    // Neural values that are not numbers are not written; the market leaves the lists after the
    // run.
    if (!AllFinite(*state.CurrFile)) {
      problems.emplace_back(ProblemKind::ValuesTooLarge, state.CurrFile->name);
      continue;
    }
    // A report that cannot be written is refused; the run goes on.
    const Problems unwritten = WriteFile(state);
    problems.insert(problems.end(), unwritten.begin(), unwritten.end());
  }
  return true;
}

std::vector<std::string> SelectedMarketFiles(const ProgramState& state) {
  std::vector<std::string> files;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next) files.push_back(record->name);
  return files;
}

// A path of the paths box as the directory it names from the base directory; empty where none is set.
std::string DirectoryOfPath(const ProgramState& state, const std::string& path) {
  return path.empty() ? std::string() : DirectoryOf(state.Base_Path, path);
}

}  // namespace

NeuralNetsRun RunNeuralNets(ProgramState& state, Platform& platform) {
  NetworkStore store;  // goes on every path out of the command
  state.NetMarker = 1;
  state.CurrFile = state.HeadFile;
  NeuralNetsRun run;
  if (state.CurrFile == nullptr) {
    run.problems.emplace_back(ProblemKind::NotPreprocessed);
    return run;
  }
  // Refused before anything is written: a report must not take the place of a market file.
  if (const std::optional<ReportClash> clash =
          FindReportClash(SelectedMarketFiles(state), DirectoryOfPath(state, state.PathBoxData.inputLineData),
                          DirectoryOfPath(state, state.PathBoxData.outputLineData))) {
    run.problems.emplace_back(ProblemKind::ReportWouldReplace, clash->replaced, clash->market);
    return run;
  }
  {
    WaitCursor wait(platform);
    run.finished = EvaluateMarkets(state, store, run.problems);
    DropMarketsNotFinite(state);
    EnterDirectory(state.Base_Path);
  }
  return run;
}
