#include "analysis/NeuralNets.h"

#include <algorithm>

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
    // A report that cannot be written is refused; the run goes on.
    const Problems unwritten = WriteFile(state);
    problems.insert(problems.end(), unwritten.begin(), unwritten.end());
  }
  return true;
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
  {
    WaitCursor wait(platform);
    run.finished = EvaluateMarkets(state, store, run.problems);
    EnterDirectory(state.Base_Path);
  }
  return run;
}
