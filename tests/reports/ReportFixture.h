#pragma once
// Small analysis records for the report tests: a record of R data rows whose report-day values
// the test sets.
#include <initializer_list>
#include <string>

#include "base/ProgramState.h"

namespace test {

// Appends a record named `name` with `rows` data rows (dates 930101 onwards) to the analysis list.
inline AnalData& AddRecord(ProgramState& state, const std::string& name, int rows) {
  AnalData* record = state.NewAnalRecord();
  record->name = name;
  for (int row = 0; row < rows; ++row) record->Market_Info[row][col::date] = float(930101 + row);
  AnalData** tail = &state.HeadFile;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = record;
  return *record;
}

// Sets `column` from row `first` on to `values`.
inline void SetColumn(AnalData& record, int column, int first, std::initializer_list<float> values) {
  int row = first;
  for (float value : values) record.Market_Info[row++][column] = value;
}

// The last data row of a record of `rows` rows.
inline void SetDay(AnalData& record, int rows, int column, float value) {
  record.Market_Info[rows - 1][column] = value;
}

}  // namespace test
