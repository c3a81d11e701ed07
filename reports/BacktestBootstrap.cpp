/*
 * Draws circular blocks of calendar days and adds up a market's per-day whole numbers over them
 * without visiting each day of a block. A BlockSums holds two tables: one turns a calendar day
 * into a place among the market's own days, the other holds running sums over those places, so a
 * stretch of dates is one row minus another. The blocks and the sums must be made for the same
 * number of calendar days, because the drawn starts index the first table.
 */
#include "reports/BacktestBootstrap.h"

#include <algorithm>
#include <cmath>

#include "base/SeededRandom.h"

int AutomaticBlockLength(const std::vector<double>& series) {
  const std::size_t n = series.size();
  if (n < 10) return 1;
  double mean = 0;
  for (const double x : series) mean += x;
  mean /= static_cast<double>(n);
  std::vector<double> e(n);
  for (std::size_t i = 0; i < n; ++i) e[i] = series[i] - mean;
  const double nd = static_cast<double>(n);
  const int kn = std::max(5, static_cast<int>(std::log10(nd)));
  const int mMax = static_cast<int>(std::ceil(std::sqrt(nd))) + kn;
  // For 250 values kn is 5, mMax is 16 + 5 = 21, and the cap is the smaller of 47.4 and 83.3,
  // rounded up to 48.
  const double bMax = std::ceil(std::min(3.0 * std::sqrt(nd), nd / 3.0));
  const double bound = 2.0 * std::sqrt(std::log10(nd) / nd);
  std::vector<double> autocovariance(mMax + 1, 0.0);
  int insignificantRun = 0, lagWindow = -1;
  for (int k = 0; k <= mMax && static_cast<std::size_t>(k) < n; ++k) {
    double cross = 0;
    for (std::size_t i = static_cast<std::size_t>(k); i < n; ++i) cross += e[i] * e[i - k];
    autocovariance[k] = cross / nd;
    if (k == 0) {
      // Written as a negation so that a NaN also leaves here, before lag 0 becomes the divisor of
      // the correlations.
      if (!(cross > 0)) return 1;
      continue;
    }
    const double correlation = autocovariance[k] / autocovariance[0];
    insignificantRun = std::fabs(correlation) < bound ? insignificantRun + 1 : 0;
    // The first lag after which kn autocorrelations in a row are insignificant.
    if (insignificantRun == kn && lagWindow < 0) lagWindow = k - kn + 1;
  }
  // If kn is 5 and lags 3 to 7 are the first insignificant run, lagWindow is 3 and m is 6; without
  // such a run the widest window is used.
  int m = lagWindow < 0 ? mMax : 2 * std::max(lagWindow, 1);
  m = std::min({m, mMax, static_cast<int>(n) - 1});
  double g = 0, longRun = autocovariance[0];
  for (int k = 1; k <= m; ++k) {
    const double s = static_cast<double>(k) / m;
    // With m = 6, lags 1 to 3 count in full, lags 4 and 5 by 2/3 and 1/3, and lag 6 not at all.
    const double weight = s <= 0.5 ? 1.0 : 2.0 * (1.0 - s);
    g += 2.0 * weight * k * autocovariance[k];
    longRun += 2.0 * weight * autocovariance[k];
  }
  // Negative autocovariances can pull this sum to zero or below, where the formula's division has
  // no meaning.
  if (!(longRun > 0)) return 1;
  const double d = 4.0 / 3.0 * longRun * longRun;
  const double length = std::cbrt(2.0 * g * g / d) * std::cbrt(nd);
  return static_cast<int>(std::clamp(std::round(length), 1.0, bMax));
}

// Holding the length to at most `days` means a block wraps round at most once, which the sums rely
// on.
CalendarBlocks::CalendarBlocks(std::size_t days, int length, int resamples, std::uint64_t seed)
    : days_(days),
      length_(std::clamp<int>(length, 1, static_cast<int>(std::max<std::size_t>(days, 1)))),
      resamples_(resamples) {
  // Rounded up: 250 days in blocks of 48 take 6 blocks, so a resample covers 288 days, not 250.
  blocks_ = days == 0 ? 0 : static_cast<int>((days + length_ - 1) / length_);
  starts_.resize(static_cast<std::size_t>(resamples_) * blocks_);
  // The seed picks a key; resample b's stream is the key's b-th. Seeds next to each other give
  // unrelated keys, so that their resamples share nothing.
  const std::uint64_t key = SeededRandom(seed).Next();
  for (int b = 0; b < resamples_; ++b) {
    SeededRandom random(SeededRandom(key ^ (static_cast<std::uint64_t>(b) * 0xD1B54A32D192ED03ull)).Next());
    for (int j = 0; j < blocks_; ++j)
      starts_[static_cast<std::size_t>(b) * blocks_ + j] = static_cast<std::uint32_t>(random.Below(days));
  }
}

BlockSums::BlockSums(std::size_t days, const std::vector<std::uint32_t>& calendarOfDay,
                     const std::vector<std::int64_t>& values, int width)
    : BlockSums(days, calendarOfDay, width, [&](std::size_t d, std::int64_t* row) {
        for (int q = 0; q < width; ++q) row[q] += values[d * static_cast<std::size_t>(width) + q];
      }) {}

BlockSums::BlockSums(std::size_t days, const std::vector<std::uint32_t>& calendarOfDay, int width,
                     const std::function<void(std::size_t day, std::int64_t* row)>& valuesOf)
    : BlockSums(days, calendarOfDay, width, static_cast<std::size_t>(width), valuesOf) {}

// `valuesOf` writes straight into the table of running sums, so it must stay within the kept
// quantities: a write beyond them would land in the next day's row.
BlockSums::BlockSums(std::size_t days, const std::vector<std::uint32_t>& calendarOfDay, int width, std::size_t kept,
                     const std::function<void(std::size_t day, std::int64_t* row)>& valuesOf)
    : width_(width),
      stored_(std::min(kept, static_cast<std::size_t>(width))),
      calendarDays_(days),
      before_(days + 1, 0) {
  const std::size_t n = calendarOfDay.size();
  std::size_t i = 0;
  // One forward pass, which needs the days sorted. Market days on calendar days 0, 2, 2 of 4 give
  // 0, 1, 1, 3, 3.
  for (std::size_t t = 0; t <= days; ++t) {
    while (i < n && calendarOfDay[i] < t) ++i;
    before_[t] = static_cast<std::uint32_t>(i);
  }
  prefix_.assign((n + 1) * stored_, 0);
  for (std::size_t d = 0; d < n; ++d) {
    std::int64_t* row = &prefix_[(d + 1) * stored_];
    // Must run before the previous row is added, while this row is still zeros.
    valuesOf(d, row);
    const std::int64_t* before = &prefix_[d * stored_];
    for (std::size_t q = 0; q < stored_; ++q) row[q] += before[q];
  }
}

// Adds to `sums` without clearing them, so that several stretches can accumulate; dates on which
// the market has no day add zero.
void BlockSums::Add(std::size_t from, std::size_t to, std::int64_t* sums) const {
  const std::int64_t* high = &prefix_[static_cast<std::size_t>(before_[to]) * stored_];
  const std::int64_t* low = &prefix_[static_cast<std::size_t>(before_[from]) * stored_];
  for (std::size_t q = 0; q < stored_; ++q) sums[q] += high[q] - low[q];
}

void BlockSums::Stretch(std::size_t start, std::size_t length, std::int64_t* sums) const {
  std::fill(sums, sums + stored_, 0);
  const std::size_t end = start + length;
  if (end <= calendarDays_) {
    Add(start, end, sums);
  } else {
    // Of 10 calendar days, a stretch of 5 from day 8 is days 8 and 9, then 0 to 2.
    Add(start, calendarDays_, sums);
    Add(0, end - calendarDays_, sums);
  }
}

void BlockSums::Sum(const CalendarBlocks& blocks, int b, std::int64_t* sums) const {
  std::fill(sums, sums + stored_, 0);
  const std::uint32_t* starts = blocks.Starts(b);
  const std::size_t length = static_cast<std::size_t>(blocks.Length());
  for (int j = 0; j < blocks.BlocksPerResample(); ++j) {
    const std::size_t start = starts[j], end = start + length;
    if (end <= calendarDays_) {
      Add(start, end, sums);
    } else {
      Add(start, calendarDays_, sums);
      Add(0, end - calendarDays_, sums);
    }
  }
}

// Rows lie `width_` apart even when fewer quantities are kept, so the caller's buffer needs the
// full width for each block.
void BlockSums::SumBlocks(const CalendarBlocks& blocks, int b, std::int64_t* perBlock) const {
  const std::uint32_t* starts = blocks.Starts(b);
  for (int j = 0; j < blocks.BlocksPerResample(); ++j)
    Stretch(starts[j], static_cast<std::size_t>(blocks.Length()), perBlock + static_cast<std::size_t>(j) * width_);
}
