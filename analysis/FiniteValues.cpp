/*
 * Tests the data rows of analysis records for infinities and NaNs, and unlinks refused markets
 * from the program's lists. The analysis and market lists are walked in step, so the nth record
 * and nth node must belong to the same market. Each refusal triggers a separate pass over the
 * correlation list.
 */
#include "analysis/FiniteValues.h"

#include <cmath>

#include "analysis/DayRule.h"
#include "base/ProgramState.h"

bool AllFinite(const AnalData& record) {
  const int rows = DataRows(record);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kMatrixCols; ++c)
      if (!std::isfinite(record.Market_Info[r][c])) return false;
  // A record with no data rows also ends here and counts as finite.
  return true;
}

namespace {

// The correlations of the market `name` leave the correlation list with it.
void DropCorrelationsOf(ProgramState& state, const std::string& name) {
  const ShortName market(name);
  CorelData* previous = nullptr;
  for (CorelData* line = state.HeadLine; line != nullptr;) {
    CorelData* next = line->next;
    if (line->member1 == market.view() || line->member2 == market.view()) {
      (previous == nullptr ? state.HeadLine : previous->next) = next;
      line->next = nullptr;
    } else {
      // Advances past kept lines only: if A and B of A, B, C go, it stays null and the head moves
      // to B, then C.
      previous = line;
    }
    line = next;
  }
}

}  // namespace

std::vector<std::string> DropMarketsNotFinite(ProgramState& state) {
  std::vector<std::string> dropped;
  AnalData* previousRecord = nullptr;
  FileList* previousNode = nullptr;
  AnalData* record = state.HeadFile;
  FileList* node = state.Head;
  while (record != nullptr && node != nullptr) {
    // Both successors are saved first, because unlinking clears the next pointers and would end
    // the walk.
    AnalData* nextRecord = record->next;
    FileList* nextNode = node->next;
    if (WindowRefusal(*record) == DayRefusal::None) {
      previousRecord = record;
      previousNode = node;
    } else {
      dropped.push_back(node->FileName);
      DropCorrelationsOf(state, record->name);
      // The record and the node stay in their pools, which free them with their lists.
      (previousRecord == nullptr ? state.HeadFile : previousRecord->next) = nextRecord;
      (previousNode == nullptr ? state.Head : previousNode->next) = nextNode;
      record->next = nullptr;
      node->next = nullptr;
    }
    record = nextRecord;
    node = nextNode;
  }
  return dropped;
}
