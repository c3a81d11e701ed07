#include "reports/Backtest.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/MarketWindows.h"
#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "analysis/TrainingRange.h"
#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "marketdata/MarketFile.h"

namespace {

// The rows of the window that the neural price of its last day needs: the last three, whose
// neural values it smooths. A row's neural value depends on nothing but that row's inputs.
constexpr int kPriceRows = 3;
constexpr int kScratchLast = kFirstIndicatorRow + kPriceRows - 1;

// The neural price of the window's last day, through the program's own evaluation: the last
// three rows are copied onto the first three indicator rows of a scratch matrix that ends there.
float LastNeuralPrice(NetworkStore& store, const AnalData& window, AnalData& scratch, ProgramState& state) {
  std::memset(scratch.Market_Info, 0, sizeof scratch.Market_Info);
  for (int r = 0; r < kFirstIndicatorRow; ++r) scratch.Market_Info[r][col::date] = window.Market_Info[r][col::date];
  for (int r = 0; r < kPriceRows; ++r)
    std::memcpy(scratch.Market_Info[kFirstIndicatorRow + r], window.Market_Info[kMaxDataRows - kPriceRows + r],
                sizeof scratch.Market_Info[0]);
  state.CurrFile = &scratch;
  RunNetwork(state, store);
  RunScale(state);
  return scratch.Market_Info[kScratchLast][col::neural_price];
}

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

// The trailing volatility at accepted place p: the root mean square of the daily log moves of the
// close over the window up to p. Their mean is not taken away: over a trend it would make the
// volatility look smaller on exactly the days that the report calls strong.
double TrailingVolatility(const std::vector<MarketRead>& reads, const AcceptedDays& days, std::size_t p) {
  const std::size_t moves = std::min<std::size_t>(p, kVolatilityMoves);
  if (moves < 2) return 0;
  double squares = 0;
  for (std::size_t q = p + 1 - moves; q <= p; ++q) {
    const double before = reads[days.reads[q - 1]].row[col::close], now = reads[days.reads[q]].row[col::close];
    const double move = before > 0 && now > 0 ? std::log(now / before) : 0.0;
    squares += move * move;
  }
  return std::sqrt(squares / static_cast<double>(moves));
}

// What the file shows after the day at accepted place p.
void Outcome(const std::vector<MarketRead>& reads, const AcceptedDays& days, std::size_t p, int horizon,
             BacktestDay& day) {
  const auto row = [&](std::size_t place) { return reads[days.reads[place]].row; };
  day.previousClose = p > 0 ? row(p - 1)[col::close] : 0;
  day.trailingVolatility = TrailingVolatility(reads, days, p);
  day.hasNext = p + 1 < days.reads.size();
  if (day.hasNext) day.nextClose = row(p + 1)[col::close];
  day.hasHorizon = p + static_cast<std::size_t>(horizon) < days.reads.size();
  if (!day.hasHorizon) return;
  day.closeAfter = row(p + horizon)[col::close];
  day.lowAfter = row(p + 1)[col::low];
  for (std::size_t q = p + 2; q <= p + static_cast<std::size_t>(horizon); ++q)
    day.lowAfter = std::min(day.lowAfter, row(q)[col::low]);
}

// Where the days that the network never saw begin: the first window end after the last day whose
// price training used, as the network's training-range record tells it. A network without a
// usable record, or one trained on another file, is refused; so is a --from that asks for days
// the network saw.
std::string HeldOutStart(const std::string& netPath, const BacktestMarket& market, const BacktestOptions& options,
                         long& firstKey) {
  const TrainingRangeRead read = ReadTrainingRange(netPath);
  const std::string net = market.name + ".NET";
  if (read.state == TrainingRangeRead::State::Missing)
    return net + " has no training-range record (" + net +
           ".range): the days it was trained on are not known, "
           "so none can be called held out. Train it again to write the record.";
  if (read.state == TrainingRangeRead::State::Unusable) return read.problem.detail;
  const TrainingRange& range = read.range;
  if (range.market != market.file) return net + " was trained on " + range.market + ", not on " + market.file + ".";
  const long lastSeen = DateKey(range.lastTargetDate);
  if (options.from > 0 && DateKey(static_cast<float>(options.from)) <= lastSeen)
    return FormatC("%s was trained on the days from %.0f to %.0f: --from %.0f asks for days it saw.", net.c_str(),
                   double(range.firstDate), double(range.lastTargetDate), options.from);
  firstKey = lastSeen + 1;
  return {};
}

bool InRange(const BacktestOptions& options, float date) { return date >= options.from && date <= options.to; }

}  // namespace

BacktestMarket WalkMarket(const std::string& dataDir, const std::string& netsDir, const std::string& file,
                          const BacktestOptions& options, const BacktestProgress& progress) {
  BacktestMarket market;
  market.file = file;
  market.name = file.substr(0, file.find('.'));
  std::vector<MarketRead> reads;
  if (!ReadMarketReads(dataDir + "/" + file, reads, nullptr)) {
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
  const std::vector<std::size_t> ends = WholeWindowEnds(reads);
  if (ends.empty()) {
    market.refusal = kNoWholeWindow;
    return market;
  }
  long firstKey = 0;  // with --held-out, the first date (as DateKey) the network never saw
  if (options.heldOut) {
    market.refusal = HeldOutStart(netsDir + "/" + market.name + ".NET", market, options, firstKey);
    if (!market.refusal.empty()) return market;
  }
  const AcceptedDays days = Accepted(reads);
  auto window = std::make_unique<AnalData>();
  auto scratch = std::make_unique<AnalData>();
  ProgramState evaluation;  // the evaluation's cursor on the scratch matrix
  window->name = market.name;
  for (std::size_t e = 0; e < ends.size(); ++e) {
    if (progress && e % 64 == 0 && !progress(static_cast<double>(e) / static_cast<double>(ends.size()))) {
      market.stopped = true;
      break;
    }
    const std::size_t j = ends[e];
    if (!InRange(options, reads[j].row[col::date])) continue;
    if (options.heldOut && DateKey(reads[j].row[col::date]) < firstKey) continue;
    LoadWindow(reads, j, *window);
    BacktestDay day;
    day.date = reads[j].row[col::date];
    day.close = reads[j].row[col::close];
    day.neuralPrice = LastNeuralPrice(store, *window, *scratch, evaluation);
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
