#include "analysis/NeuralNets.h"

#include <algorithm>

#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "analysis/ReportFile.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace {

// The network file of the record in hand: its name up to the first "." and ".NET".
void NameNetworkFile(ProgramState& state, NetworkStore& store) {
  state.Temp_Path = state.CurrFile->name;
  state.Temp_Path.erase(std::min(state.Temp_Path.find('.'), state.Temp_Path.size()));
  store.WeightsFile = state.Temp_Path + ".NET";
  store.MinMaxFile = store.WeightsFile;
}

// Evaluates every market in list order; stops at the first whose network file is missing.
void EvaluateMarkets(ProgramState& state, NetworkStore& store, TWindow& owner) {
  for (state.CurrFile = state.HeadFile; state.CurrFile != nullptr; state.CurrFile = state.CurrFile->next) {
    NameNetworkFile(state, store);
    ReadNetsData(state, store, owner);
    if (state.problem != 0) break;
    RunNetwork(state, store);
    RunScale(state);
    WriteFile(state, owner);  // a report that cannot be written is refused; the run goes on
  }
}

}  // namespace

bool RunNeuralNets(ProgramState& state, TWindow& owner) {
  NetworkStore store;  // released on every path, by DeallocateNetwork at the latest on return
  store.NumberOfNeurons[0] = kNetInputs;
  store.NumberOfNeurons[1] = kNetHidden;
  store.NumberOfNeurons[2] = kNetOutputs;
  state.NetMarker = 1;
  state.CurrFile = state.HeadFile;
  if (state.CurrFile == nullptr) {
    ExitProgram(owner, "You must pre-process first.");
    DeallocateNetwork(store);
    return false;
  }
  {
    WaitCursor wait(owner.GetPlatform());
    EvaluateMarkets(state, store, owner);
    DeallocateNetwork(store);
    EnterDirectory(state.Base_Path);
  }
  return state.problem == 0;
}
