#pragma once
// The pair sums of several pairs side by side in the lanes of vector registers. Every lane takes
// exactly the steps of the plain walk: the day's product and sum in double, one rounding to a
// single after each addition, the days in the order of the earlier market's rows, no fused
// multiply-add; a day that does not match leaves the lane's sums as they are. So every lane's
// result is bit for bit that of the pair computed on its own.
//
// The days of all markets are laid out on one calendar (the distinct dates of all windows, in
// ascending order), four markets side by side: the later markets of a pair read their day value
// of a date by its place on the calendar, so no pair matches dates of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/Correlation.h"

// How many pairs are computed at once.
enum class PairLanes {
  Widest,    // the widest the processor has: four with AVX2, otherwise the baseline
  Baseline,  // two at a time with SSE2, the x86-64 baseline (one elsewhere)
  Single,    // one pair at a time, without the calendar
};

// The lanes that Widest stands for on this machine: Baseline when ORVANT_SIMD=baseline is set in
// the environment or the processor has no AVX2.
PairLanes WidestLanes();

// The pairs of the markets of four consecutive places, for one date of the calendar.
struct alignas(32) CalendarCell {
  float value[4];           // the day value of the first row of the date (0 where there is none)
  std::int32_t present[4];  // -1 where the market's window holds the date, 0 where it does not
};

// The calendar cells of every group of four markets: cell(g, d) for group g, date d.
struct LaneCalendar {
  int dates = 0;
  int groups = 0;
  std::vector<CalendarCell> cells;
  const CalendarCell* Group(int g) const { return cells.data() + static_cast<std::size_t>(g) * dates; }
};

// The steps of one earlier market: its window rows that hold a date, each with the place of
// its date on the calendar, its day value x and x squared, in double.
struct LaneSteps {
  int count = 0;
  int date[kCorrelationDays];
  double x[kCorrelationDays];
  double x2[kCorrelationDays];
};

// Whether a day value may enter the lanes: 0, or a magnitude from 2^-40 to 2^60 (no infinity,
// no NaN). Within those bounds every rounding of a lane stays in the normal range of a single,
// where the lanes round faster than the conversion instructions do; a pair with any other value
// in its windows is computed on its own.
bool LanesFit(float value);

// The percent correlation of the earlier market `a` with each market of the groups
// first .. last - 1 into out[0 .. 4 * (last - first)), four per group in place order; every
// day value of `a` and of those markets must fit the lanes. `lanes` is Widest or Baseline.
void CorrelateGroups(const LaneSteps& a, const LaneCalendar& calendar, int first, int last, float* out,
                     PairLanes lanes);
