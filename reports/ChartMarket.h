#pragma once
// One market file whole, as the chart shows it: every accepted line is a bar, one trading day,
// in file order; the bar's place is its position on the chart's time axis.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/MarketWindows.h"
#include "base/Problem.h"

struct ChartBar {
  float date = 0;     // yymmdd as the file holds it
  long fullDate = 0;  // yyyymmdd, its century from FullYear
  // Prices in thirty-seconds of the file's price unit, as the analysis matrix holds them.
  float open = 0, high = 0, low = 0, close = 0;
  int Year() const { return static_cast<int>(fullDate / 10000); }
  int Month() const { return static_cast<int>(fullDate / 100 % 100); }
  int Day() const { return static_cast<int>(fullDate % 100); }
};

struct ChartMarket {
  std::string file;                    // the file name as given
  std::string name;                    // up to its first "."
  std::vector<MarketRead> reads;       // every read of the file, for the per-day windows
  std::vector<ChartBar> bars;          // the accepted reads, in order
  std::vector<std::size_t> barOfRead;  // for an accepted read, its bar; others hold the next bar
};

// The thirty-seconds of a price value as the user reads it.
inline double PriceOf(float thirtySeconds) { return static_cast<double>(thirtySeconds) / 32.0; }

// Reads the market file `file` of `dataDir`, its dates' centuries taken in `currentYear`. A file
// that cannot be read, or holds no accepted line, is a Problem naming it.
std::optional<Problem> LoadChartMarket(const std::string& dataDir, const std::string& file, int currentYear,
                                       ChartMarket& market);

// The market of `bars` alone (no reads): for the benchmarks' synthetic markets and the tests.
ChartMarket ChartMarketOfBars(std::string name, std::vector<ChartBar> bars);

// The bar whose full date is `fullDate`, or the bar count when there is none. Dates in order.
std::size_t FindBarOfDate(const ChartMarket& market, long fullDate);

// The files of `dataDir` that a market picker offers (its ordinary, not hidden files, sorted as
// the program's listings sort); a directory that cannot be read is a Problem naming it.
std::optional<Problem> ListChartMarkets(const std::string& dataDir, std::vector<std::string>& files);
