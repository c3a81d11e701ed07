#pragma once
// The pieces of a pair's correlation that the plain and the fast correlation share, so that both
// add the same day values in the same order, round every sum the same way and end in the same
// formula.
#include <algorithm>
#include <cmath>

#include "analysis/Correlation.h"
#include "base/ProgramState.h"

// The first row of a market's window: its last 34 data rows, or all of them when it has fewer.
inline int WindowStart(int rows) { return std::max(0, rows - kCorrelationDays); }

// The running sums of a pair, each rounded to a single after every addition.
struct PairSums {
  float xtot = 0, xtot2 = 0, ytot = 0, ytot2 = 0, xytot = 0;
  long long m = 0;
};

inline float AddRounded(float sum, double term) { return static_cast<float>(term + static_cast<double>(sum)); }

// Adds one matched day: x of the earlier market, y of the later one.
inline void AddDay(PairSums& s, float x, float y) {
  const double dx = x, dy = y;
  s.ytot = AddRounded(s.ytot, dy);
  s.ytot2 = AddRounded(s.ytot2, dy * dy);
  s.xtot = AddRounded(s.xtot, dx);
  s.xtot2 = AddRounded(s.xtot2, dx * dx);
  s.xytot = AddRounded(s.xytot, dx * dy);
  ++s.m;
}

// 100 x r squared, in double; only the result is a single.
inline float PercentCorrelation(const PairSums& s) {
  const double m = static_cast<double>(s.m);
  const double xtot = s.xtot, ytot = s.ytot;
  const double numerator = m * static_cast<double>(s.xytot) - xtot * ytot;
  const double denominator = std::sqrt(std::fabs(m * static_cast<double>(s.xtot2) - xtot * xtot)) *
                             std::sqrt(std::fabs(m * static_cast<double>(s.ytot2) - ytot * ytot));
  // No matched day, or a market whose matched days all have the same value: the coefficient is
  // undefined and the pair shows no correlation.
  if (denominator == 0.0) return 0.0f;
  const double r = numerator / denominator;
  return static_cast<float>(r * r * 100.0);
}

// Appends a new record to the correlation list (HeadLine for the first); CorrLine is the record
// made last.
inline CorelData* AppendRecord(ProgramState& state) {
  CorelData* record = state.NewCorelRecord();
  record->next = nullptr;
  if (state.CorrLine == nullptr)
    state.HeadLine = record;
  else
    state.CorrLine->next = record;
  state.CorrLine = record;
  return record;
}
