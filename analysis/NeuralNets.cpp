#include "analysis/NeuralNets.h"

#include <algorithm>

#include "analysis/FiniteValues.h"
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
  std::string name = state.CurrFile->name;
  name.erase(std::min(name.find('.'), name.size()));
  store.WeightsFile = name + ".NET";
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
    // Neural values that are not numbers are not written; the market leaves the lists below.
    if (!AllFinite(*state.CurrFile)) {
      owner.ShowRefusal(kValuesTooLarge);
      continue;
    }
    WriteFile(state, owner);  // a report that cannot be written is refused; the run goes on
  }
  DropMarketsNotFinite(state);
}

}  // namespace

bool RunNeuralNets(ProgramState& state, TWindow& owner) {
  NetworkStore store;  // goes on every path out of the command
  state.NetMarker = 1;
  state.CurrFile = state.HeadFile;
  if (state.CurrFile == nullptr) {
    owner.ShowRefusal("You must pre-process first.");
    return false;
  }
  {
    WaitCursor wait(owner.GetPlatform());
    EvaluateMarkets(state, store, owner);
    EnterDirectory(state.Base_Path);
  }
  return state.problem == 0;
}
