#pragma once
// The resampling behind the walk-forward test's figures: a circular block bootstrap of the run's
// calendar, so that every market is resampled on the same blocks of dates and the dependence
// between markets on the same day is kept, and the automatic choice of its block length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The block length that Politis and White's rule gives for a circular block bootstrap of the
// mean of `series`, with the correction of Patton, Politis and White: the flat-top lag window
// ends where K consecutive autocorrelations (K = max(5, log10 n)) are all within
// 2 sqrt(log10 n / n); the length is (2 G^2 / D)^(1/3) n^(1/3) with D = 4/3 g(0)^2, capped at
// min(3 sqrt n, n / 3). 1 for a series too short or without variance.
int AutomaticBlockLength(const std::vector<double>& series);

// std::llround(x), without its call, for the billions of parts of a bootstrap that are rounded
// to whole numbers: below 2^52 the whole part of a double and what remains of it are both exact.
inline std::int64_t RoundedWhole(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return std::llround(x);
  const auto whole = static_cast<std::int64_t>(x);  // towards zero
  const double rest = x - static_cast<double>(whole);
  return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

// The blocks of every resample: `resamples` times, ceil(days / length) blocks of `length`
// calendar days, each starting on a uniformly drawn day and wrapping round to the first. Each
// resample has a random stream of its own, fixed by the seed, so that the blocks do not depend
// on the threads that use them.
class CalendarBlocks {
 public:
  CalendarBlocks(std::size_t days, int length, int resamples, std::uint64_t seed);
  std::size_t Days() const { return days_; }
  int Length() const { return length_; }
  int Resamples() const { return resamples_; }
  int BlocksPerResample() const { return blocks_; }
  // The first calendar day of each block of resample b.
  const std::uint32_t* Starts(int b) const { return &starts_[static_cast<std::size_t>(b) * blocks_]; }

 private:
  std::size_t days_;
  int length_, resamples_, blocks_;
  std::vector<std::uint32_t> starts_;
};

// Sums of per-day quantities over the days of the blocks of a resample, for one market: its days
// sorted by calendar day, and for each of them `width` whole-number quantities. Fixed-point
// whole numbers keep every sum exact, so that the figures do not depend on the order of adding.
class BlockSums {
 public:
  // `calendarOfDay` non-decreasing, below `days`; `values` width numbers per day.
  BlockSums(std::size_t days, const std::vector<std::uint32_t>& calendarOfDay, const std::vector<std::int64_t>& values,
            int width);
  // The same, each day's quantities added by `valuesOf(day, row)` into a row of zeros, so that
  // they are never held apart from their sums.
  BlockSums(std::size_t days, const std::vector<std::uint32_t>& calendarOfDay, int width,
            const std::function<void(std::size_t day, std::int64_t* row)>& valuesOf);
  // The same, keeping only the first `kept` quantities of each row, which `valuesOf` adds into a
  // row of `kept` zeros: the sums written hold those, and whatever was there before beyond them.
  // A bootstrap that reads a few of many quantities puts them first and sums only those.
  BlockSums(std::size_t days, const std::vector<std::uint32_t>& calendarOfDay, int width, std::size_t kept,
            const std::function<void(std::size_t day, std::int64_t* row)>& valuesOf);
  // The sums over the days of the blocks of resample b, counted as often as the blocks cover them.
  void Sum(const CalendarBlocks& blocks, int b, std::int64_t* sums) const;
  // The same block by block: `perBlock` receives BlocksPerResample() rows of `width` sums.
  void SumBlocks(const CalendarBlocks& blocks, int b, std::int64_t* perBlock) const;
  // The sums over the circular stretch of `length` calendar days from `start`.
  void Stretch(std::size_t start, std::size_t length, std::int64_t* sums) const;

 private:
  int width_;           // of the rows of quantities
  std::size_t stored_;  // the first quantities of a row that are kept
  std::size_t calendarDays_;
  std::vector<std::uint32_t> before_;  // per calendar day t (and the end): the days before t
  std::vector<std::int64_t> prefix_;   // per day i (and the end): the sums of the days before i, `stored_` each
  void Add(std::size_t from, std::size_t to, std::int64_t* sums) const;  // calendar days [from, to)
};
