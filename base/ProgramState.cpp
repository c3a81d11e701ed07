/*
 * Empties the program state's linked lists and rebuilds the market list. The pools own the nodes,
 * so each clearing also nulls the heads and cursors that pointed into its pool.
 */
#include "base/ProgramState.h"

// The records are freed all at once from their pool: the order of freeing is not observable.
void FreeAnalysisList(ProgramState& state) {
  state.AnalNodes.Clear();
  state.HeadFile = nullptr;
  state.CurrFile = nullptr;
  if (state.HeadLine != nullptr) FreeCorrelationList(state);
}

void FreeCorrelationList(ProgramState& state) {
  state.CorelNodes.Clear();
  state.HeadLine = nullptr;
  state.CorrLine = nullptr;
}

void CleanUpMarketList(ProgramState& state) {
  state.FileNodes.Clear();
  state.Head = nullptr;
}

void SetMarketList(ProgramState& state, const std::vector<std::string>& fileNames) {
  CleanUpMarketList(state);
  // Null only before the first node, which becomes Head; later nodes hang on their predecessor,
  // and empty fileNames leave Head null.
  FileList* last = nullptr;
  for (const std::string& fileName : fileNames) {
    FileList* node = state.NewFileNode();
    node->FileName = fileName;
    node->next = nullptr;
    (last == nullptr ? state.Head : last->next) = node;
    last = node;
  }
}

void BlankName(std::string& text) { text.assign(text.size(), ' '); }
