#include "analysis/NeuralNets.h"

#include "core/state/ProgramState.h"

// Not built yet.
bool RunNeuralNets(ProgramState& state, TWindow&) {
  state.NetMarker = 1;
  return false;
}
