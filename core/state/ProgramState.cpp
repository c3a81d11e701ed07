#include "core/state/ProgramState.h"

// The records are freed all at once from their pool: the order of freeing is not observable.
void CleanUp2(ProgramState& state) {
  state.AnalNodes.Clear();
  state.HeadFile = nullptr;
  state.CurrFile = nullptr;
  state.Target = nullptr;
  if (state.HeadLine != nullptr) CleanUp3(state);
}

void CleanUp3(ProgramState& state) {
  state.CorelNodes.Clear();
  state.HeadLine = nullptr;
  state.CorrLine = nullptr;
  state.Target2 = nullptr;
}

void CleanUpMarketList(ProgramState& state) {
  state.FileNodes.Clear();
  state.Head = nullptr;
  state.FoundFile = nullptr;
  state.Prev = nullptr;
  state.CurrNode = nullptr;
}

void BlankName(std::string& text) { text.assign(text.size(), ' '); }
