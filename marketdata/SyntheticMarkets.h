#pragma once
// The six made-up markets of the sample workspace: about three years of weekday bars each, with
// trends and ranges, volatility that comes in clusters, a pair that moves together and one
// market that moves against it, and prices of very different magnitudes.
//
// Every number comes from integer random draws and the four arithmetic operations and square
// roots, which IEEE arithmetic rounds the same way everywhere: the markets are the same on every
// machine and in every build.
#include <optional>
#include <string>
#include <vector>

#include "base/Problem.h"

struct SyntheticBar {
  unsigned long date = 0;  // yymmdd, as the market files hold it
  double open = 0, high = 0, low = 0, close = 0;
};

struct SyntheticMarket {
  std::string fileName;  // NAME.DAT
  std::string about;     // one line on what the market shows
  std::vector<SyntheticBar> bars;
};

// The six markets, always the same.
std::vector<SyntheticMarket> SampleMarkets();

// The market file text of `bars`: one line per bar in the daily-entry layout, CR LF ends.
std::string MarketFileText(const std::vector<SyntheticBar>& bars);

// Writes every market of SampleMarkets() into `dataDir` (which must exist), each through a
// synced replacement. Stops at the first file that cannot be written, with its problem
// (FileNotWritten).
std::optional<Problem> WriteSampleMarkets(const std::string& dataDir);
