/*
 * Counts a record's rows before the first zero date.
 */
#include "base/Records.h"

int DataRows(const AnalData& record) {
  int rows = 0;
  while (rows < kMatrixRows && record.Market_Info[rows][col::date] != 0.0f) ++rows;
  return rows;
}
