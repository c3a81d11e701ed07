/*
 * Turns a market file into the bars that the chart draws and finds bars again by date. Refused
 * reads make no bar but stay in the list of reads, and barOfRead links the two numberings.
 */
#include "reports/ChartMarket.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/CalendarDate.h"
#include "platform/DirList.h"

namespace {

// If FullYear places 99 in 1999, 991231 becomes 19991231. Six-digit dates are small enough for a
// float to hold exactly.
long FullDateOf(float yymmdd, int currentYear) {
  const long date = static_cast<long>(yymmdd);
  return FullYear(static_cast<int>(date / 10000 % 100), currentYear) * 10000L + date % 10000;
}

}  // namespace

std::optional<Problem> LoadChartMarket(const std::string& dataDir, const std::string& file, int currentYear,
                                       ChartMarket& market) {
  // Cleared first, so that a failed load leaves nothing of an earlier market behind.
  market = ChartMarket{};
  market.file = file;
  // Without a "." the whole file name is taken.
  market.name = file.substr(0, file.find('.'));
  if (std::optional<Problem> problem = ReadMarketReads(dataDir + "/" + file, market.reads)) {
    problem->file = file;  // as the data directory names it
    return problem;
  }
  market.barOfRead.resize(market.reads.size());
  for (std::size_t j = 0; j < market.reads.size(); ++j) {
    // Set before the acceptance test, so a refused read points at the bar that follows. Accepted,
    // refused, accepted gives 0, 1, 1.
    market.barOfRead[j] = market.bars.size();
    const MarketRead& read = market.reads[j];
    if (!read.accepted) continue;
    ChartBar bar;
    bar.date = read.row[col::date];
    bar.fullDate = FullDateOf(bar.date, currentYear);
    bar.open = read.row[col::open];
    bar.high = read.row[col::high];
    bar.low = read.row[col::low];
    bar.close = read.row[col::close];
    market.bars.push_back(bar);
  }
  if (market.bars.empty())
    return Problem(ProblemKind::Refused, file, file + " holds no line of prices that the analysis accepts.");
  return std::nullopt;
}

ChartMarket ChartMarketOfBars(std::string name, std::vector<ChartBar> bars) {
  ChartMarket market;
  // Copied before the next line moves `name` away.
  market.file = name;
  market.name = std::move(name);
  market.bars = std::move(bars);
  return market;
}

std::size_t FindBarOfDate(const ChartMarket& market, long fullDate) {
  // The binary search needs bars in ascending fullDate order; with duplicates it finds the first.
  const auto found = std::lower_bound(market.bars.begin(), market.bars.end(), fullDate,
                                      [](const ChartBar& bar, long date) { return bar.fullDate < date; });
  if (found == market.bars.end() || found->fullDate != fullDate) return market.bars.size();
  return static_cast<std::size_t>(found - market.bars.begin());
}

std::optional<Problem> ListChartMarkets(const std::string& dataDir, std::vector<std::string>& files) {
  std::error_code failure;
  // On failure `files` is left as it was.
  if (!std::filesystem::is_directory(dataDir, failure))
    return Problem(ProblemKind::Refused, dataDir, "The data directory " + dataDir + " cannot be read.");
  files = ListFiles(dataDir);
  return std::nullopt;
}
