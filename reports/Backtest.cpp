#include "reports/Backtest.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/DayRule.h"
#include "analysis/MarketWindows.h"
#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "analysis/NetTraining.h"
#include "base/ProgramState.h"
#include "marketdata/MarketFile.h"

namespace {

// The rows of the window that the neural price of its last day needs: the last three, whose
// neural values it smooths. A row's neural value depends on nothing but that row's inputs.
constexpr int kPriceRows = 3;
constexpr int kScratchLast = kFirstIndicatorRow + kPriceRows - 1;

// Where the accepted reads lie: position[j] is read j's place among them.
struct AcceptedDays {
  std::vector<std::size_t> reads;     // the accepted reads in order
  std::vector<std::size_t> position;  // per read; meaningful for accepted reads only
};

AcceptedDays Accepted(const std::vector<MarketRead>& reads) {
  AcceptedDays days;
  days.position.resize(reads.size());
  for (std::size_t j = 0; j < reads.size(); ++j) {
    if (!reads[j].accepted) continue;
    days.position[j] = days.reads.size();
    days.reads.push_back(j);
  }
  return days;
}

// What the file shows after the day at accepted place p.
void Outcome(const std::vector<MarketRead>& reads, const AcceptedDays& days, std::size_t p, int horizon,
             BacktestDay& day) {
  const auto row = [&](std::size_t place) { return reads[days.reads[place]].row; };
  day.previousClose = p > 0 ? row(p - 1)[col::close] : 0;
  day.hasNext = p + 1 < days.reads.size();
  if (day.hasNext) day.nextClose = row(p + 1)[col::close];
  day.hasHorizon = p + static_cast<std::size_t>(horizon) < days.reads.size();
  if (!day.hasHorizon) return;
  day.closeAfter = row(p + horizon)[col::close];
  day.lowAfter = row(p + 1)[col::low];
  for (std::size_t q = p + 2; q <= p + static_cast<std::size_t>(horizon); ++q)
    day.lowAfter = std::min(day.lowAfter, row(q)[col::low]);
}

// The first window end of the part that training holds out: its samples are the window ends
// with a later accepted day, split in time order.
std::size_t FirstHeldOut(const std::vector<std::size_t>& ends, const AcceptedDays& days) {
  std::size_t samples = 0;
  for (const std::size_t j : ends) samples += days.position[j] + 1 < days.reads.size() ? 1 : 0;
  const SampleSplit split = SplitSamples(samples);
  return split.train + split.validation;
}

bool InRange(const BacktestOptions& options, float date) { return date >= options.from && date <= options.to; }

}  // namespace

// Through the program's own evaluation: the last three rows are copied onto the first three
// indicator rows of a scratch matrix that ends there.
NeuralDay LastNeuralDay(NetworkStore& store, const AnalData& window, AnalData& scratch, ProgramState& state) {
  std::memset(scratch.Market_Info, 0, sizeof scratch.Market_Info);
  for (int r = 0; r < kFirstIndicatorRow; ++r) scratch.Market_Info[r][col::date] = window.Market_Info[r][col::date];
  for (int r = 0; r < kPriceRows; ++r)
    std::memcpy(scratch.Market_Info[kFirstIndicatorRow + r], window.Market_Info[kMaxDataRows - kPriceRows + r],
                sizeof scratch.Market_Info[0]);
  state.CurrFile = &scratch;
  RunNetwork(state, store);
  RunScale(state);
  return {scratch.Market_Info[kScratchLast][col::neural], scratch.Market_Info[kScratchLast][col::neural_price]};
}

BacktestMarket WalkMarket(const std::string& dataDir, const std::string& netsDir, const std::string& file,
                          const BacktestOptions& options, const BacktestProgress& progress) {
  BacktestMarket market;
  market.file = file;
  market.name = file.substr(0, file.find('.'));
  std::vector<MarketRead> reads;
  if (ReadMarketReads(dataDir + "/" + file, reads)) {
    market.refusal = "File name not found.";
    return market;
  }
  // With the read that meets its end, the whole file must make as many reads as the loader asks.
  if (static_cast<std::int64_t>(reads.size()) + 1 < kMinMarketReads) {
    market.refusal = "Insufficient data in file.";
    return market;
  }
  NetworkStore store;
  if (!ReadNetworkFile(netsDir + "/" + market.name + ".NET", store)) {
    market.refusal = "Could not find neural net files.";
    return market;
  }
  const CountedDays counted = CountDays(reads);
  market.leftOut = counted.leftOut;
  const std::vector<std::size_t>& ends = counted.ends;
  if (ends.empty()) {
    market.refusal = kNoWholeWindow;
    return market;
  }
  const AcceptedDays days = Accepted(reads);
  const std::size_t firstHeldOut = options.heldOut ? FirstHeldOut(ends, days) : 0;
  auto window = std::make_unique<AnalData>();
  auto scratch = std::make_unique<AnalData>();
  ProgramState evaluation;  // the evaluation's cursor on the scratch matrix
  window->name = market.name;
  for (std::size_t e = firstHeldOut; e < ends.size(); ++e) {
    if (progress && e % 64 == 0 && !progress(static_cast<double>(e) / static_cast<double>(ends.size()))) {
      market.stopped = true;
      break;
    }
    const std::size_t j = ends[e];
    if (!InRange(options, reads[j].row[col::date])) continue;
    LoadWindow(reads, j, *window);
    BacktestDay day;
    day.date = reads[j].row[col::date];
    day.close = reads[j].row[col::close];
    day.neuralPrice = LastNeuralDay(store, *window, *scratch, evaluation).price;
    day.report = ReportOnRecord(options.limits, *window);
    day.report.record = nullptr;
    Outcome(reads, days, days.position[j], options.horizon, day);
    market.days.push_back(std::move(day));
  }
  return market;
}

std::vector<BacktestMarket> WalkMarkets(const std::string& dataDir, const std::string& netsDir,
                                        const std::vector<std::string>& files, const BacktestOptions& options,
                                        const BacktestProgress& progress, unsigned threads) {
  std::vector<BacktestMarket> markets(files.size());
  std::vector<double> done(files.size(), 0.0);
  std::mutex mutex;
  std::atomic<bool> stop = false;
  std::atomic<std::size_t> nextMarket = 0;
  // Each market's share of the whole is the same: the walks are told apart only by their place.
  const auto report = [&](std::size_t m, double share) {
    if (!progress) return true;
    std::lock_guard<std::mutex> lock(mutex);
    done[m] = share;
    double sum = 0;
    for (const double d : done) sum += d;
    if (!stop && !progress(sum / static_cast<double>(files.size()))) stop = true;
    return !stop.load();
  };
  const auto work = [&] {
    for (std::size_t m; !stop && (m = nextMarket++) < files.size();) {
      markets[m] = WalkMarket(dataDir, netsDir, files[m], options, [&, m](double share) { return report(m, share); });
      report(m, 1.0);
    }
  };
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(files.size(), 1)));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  for (std::size_t m = 0; m < files.size(); ++m)
    if (markets[m].file.empty()) {  // never started: the walks were stopped
      markets[m].file = files[m];
      markets[m].name = files[m].substr(0, files[m].find('.'));
      markets[m].stopped = true;
    }
  return markets;
}
