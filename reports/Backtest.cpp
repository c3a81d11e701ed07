#include "reports/Backtest.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/DayRule.h"
#include "analysis/MarketWindows.h"
#include "analysis/NetEvaluation.h"
#include "analysis/NetFileFormat.h"
#include "analysis/NetStore.h"
#include "analysis/NetTraining.h"
#include "analysis/TrainingRange.h"
#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "base/UsableCores.h"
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

// What the file shows after the day at accepted place p, over each of `horizons`.
void Outcome(const std::vector<MarketRead>& reads, const AcceptedDays& days, std::size_t p,
             const std::vector<int>& horizons, BacktestDay& day) {
  const auto row = [&](std::size_t place) { return reads[days.reads[place]].row; };
  day.previousClose = p > 0 ? row(p - 1)[col::close] : 0;
  day.trailingVolatility = TrailingVolatility(reads, days, p);
  day.hasNext = p + 1 < days.reads.size();
  if (day.hasNext) day.nextClose = row(p + 1)[col::close];
  day.ahead.assign(horizons.size(), HorizonOutcome{});
  for (std::size_t h = 0; h < horizons.size(); ++h) {
    const std::size_t horizon = static_cast<std::size_t>(horizons[h]);
    HorizonOutcome& ahead = day.ahead[h];
    ahead.whole = p + horizon < days.reads.size();
    if (!ahead.whole) continue;
    ahead.closeAfter = row(p + horizon)[col::close];
    ahead.lowAfter = row(p + 1)[col::low];
    for (std::size_t q = p + 2; q <= p + horizon; ++q) ahead.lowAfter = std::min(ahead.lowAfter, row(q)[col::low]);
  }
}

// Condenses `day` into the verdicts of each horizon it has whole.
void Condense(const BacktestDay& day, const std::vector<int>& horizons, BacktestMarket& market) {
  for (std::size_t h = 0; h < horizons.size(); ++h) {
    VerdictDay verdict;
    if (CondenseDay(day, day.ahead[h], horizons[h], verdict)) market.verdicts[h].push_back(verdict);
  }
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

// Why a market file could not be read, as the refusal of its market: the analysis's own words
// for a file it cannot open (with the system's reason when that is a limit), the reason itself
// for one it refuses to read whole.
std::string ReadRefusal(const Problem& problem) {
  if (problem.kind == ProblemKind::FileNotRead)
    return problem.reason.empty() ? "File name not found." : "File name not found. (" + problem.reason + ")";
  std::string sentence = problem.detail;  // "it has more than ... lines, more than are read"
  if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  return sentence + ".";
}

bool InRange(const BacktestOptions& options, float date) { return date >= options.from && date <= options.to; }

// Trains a network on the first `count` samples, as training trains a market's network, and
// takes it into `store` through the network file's reader.
bool RetrainedNetwork(const std::vector<TrainingSample>& samples, std::size_t count, int epochs, NetworkStore& store) {
  TrainingOptions training;
  training.epochs = epochs;
  const std::vector<TrainingSample> part(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
  const std::string text = FormatNetworkFile(TrainNetwork(part, training));
  char path[] = "/tmp/orvant-walk-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  store = NetworkStore{};
  const bool read = written && ReadNetworkFile(path, store);
  ::unlink(path);
  return read;
}

}  // namespace

const std::vector<VerdictDay>& VerdictsAt(const BacktestMarket& market, std::size_t horizon) {
  static const std::vector<VerdictDay> none;
  return horizon < market.verdicts.size() ? market.verdicts[horizon] : none;
}

int LongestHorizon(const std::vector<int>& horizons) {
  return horizons.empty() ? 0 : *std::max_element(horizons.begin(), horizons.end());
}

std::vector<WalkForwardNetwork> PlanWalkForward(const std::vector<std::size_t>& endPlaces,
                                                const std::vector<std::size_t>& targetPlaces, int every, int gap,
                                                std::size_t fewest) {
  std::vector<WalkForwardNetwork> networks;
  const std::size_t step = static_cast<std::size_t>(std::max(every, 1));
  std::size_t e = 0, usable = 0;
  while (e < endPlaces.size()) {
    // The samples whose target lies `gap` places or more before end e (targets in order).
    while (usable < targetPlaces.size() && targetPlaces[usable] + gap <= endPlaces[e]) ++usable;
    if (usable < fewest) {
      ++e;
      continue;
    }
    WalkForwardNetwork net;
    net.firstEnd = e;
    net.endEnd = std::min(e + step, endPlaces.size());
    net.samples = usable;
    networks.push_back(net);
    e = net.endEnd;
  }
  return networks;
}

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
  if (const std::optional<Problem> problem = ReadMarketReads(dataDir + "/" + file, reads)) {
    market.refusal = ReadRefusal(*problem);
    return market;
  }
  // With the read that meets its end, the whole file must make as many reads as the loader asks.
  if (static_cast<std::int64_t>(reads.size()) + 1 < kMinMarketReads) {
    market.refusal = "Insufficient data in file.";
    return market;
  }
  NetworkStore store;
  if (!options.walkForward && !ReadNetworkFile(netsDir + "/" + market.name + ".NET", store)) {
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
  long firstKey = 0;  // with --held-out, the first date (as DateKey) the network never saw
  if (options.heldOut) {
    market.refusal = HeldOutStart(netsDir + "/" + market.name + ".NET", market, options, firstKey);
    if (!market.refusal.empty()) return market;
  }
  const AcceptedDays days = Accepted(reads);
  std::vector<TrainingSample> samples;
  std::size_t firstWalked = 0, network = 0;
  if (options.walkForward) {
    if (const std::optional<Problem> problem = MarketSamples(dataDir + "/" + file, samples)) {
      market.refusal = ReadRefusal(*problem);
      return market;
    }
    // Where each window end lies among the accepted days, and where each sample's target does: a
    // sample is a counted day with a next accepted day that the analysis does not refuse.
    std::vector<std::size_t> places, targets;
    for (const std::size_t j : ends) {
      const std::size_t p = days.position[j];
      places.push_back(p);
      if (p + 1 < days.reads.size() &&
          !std::binary_search(counted.tooLarge.begin(), counted.tooLarge.end(), days.reads[p + 1]))
        targets.push_back(p + 1);
    }
    if (targets.size() != samples.size()) {
      market.refusal = "The walk-forward's samples do not match the days counted.";
      return market;
    }
    market.networks = PlanWalkForward(places, targets, options.retrainEvery, options.LongestHorizon(),
                                      std::max<std::size_t>(kMinTrainingSamples, 250));
    if (market.networks.empty()) {
      market.refusal = "Too few days for a walk-forward: its first network needs a year of samples.";
      return market;
    }
    firstWalked = market.networks.front().firstEnd;
  }
  auto window = std::make_unique<AnalData>();
  auto scratch = std::make_unique<AnalData>();
  ProgramState evaluation;  // the evaluation's cursor on the scratch matrix
  window->name = market.name;
  market.verdicts.resize(options.horizons.size());
  for (std::vector<VerdictDay>& verdicts : market.verdicts) verdicts.reserve(ends.size() - firstWalked);
  for (std::size_t e = firstWalked; e < ends.size(); ++e) {
    if (progress && e % 64 == 0 && !progress(static_cast<double>(e) / static_cast<double>(ends.size()))) {
      market.stopped = true;
      break;
    }
    if (options.walkForward && e == market.networks[network].firstEnd) {
      WalkForwardNetwork& net = market.networks[network];
      const auto start = std::chrono::steady_clock::now();
      const bool trained = RetrainedNetwork(samples, net.samples, options.trainingEpochs, store);
      market.retrainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!trained) {
        market.refusal = "A network of the walk-forward could not be trained.";
        market.days.clear();
        market.verdicts.assign(options.horizons.size(), {});
        return market;
      }
      net.trainedFrom = samples.front().date;
      net.lastTarget = samples[net.samples - 1].targetDate;
      net.firstJudged = reads[ends[e]].row[col::date];
      net.lastJudged = reads[ends[net.endEnd - 1]].row[col::date];
      if (network + 1 < market.networks.size()) ++network;
    }
    const std::size_t j = ends[e];
    if (!InRange(options, reads[j].row[col::date])) continue;
    if (options.heldOut && DateKey(reads[j].row[col::date]) < firstKey) continue;
    LoadWindow(reads, j, *window);
    BacktestDay day;
    day.date = reads[j].row[col::date];
    day.close = reads[j].row[col::close];
    day.neuralPrice = LastNeuralDay(store, *window, *scratch, evaluation).price;
    if (!std::isfinite(day.neuralPrice)) {
      ++market.leftOut.neuralNotFinite;
      continue;
    }
    day.report = ReportOnRecord(options.limits, *window);
    day.report.record = nullptr;
    Outcome(reads, days, days.position[j], options.horizons, day);
    if (market.walkedDays++ == 0) market.firstDate = day.date;
    market.lastDate = day.date;
    Condense(day, options.horizons, market);
    if (options.keepDays) market.days.push_back(std::move(day));
  }
  for (std::vector<VerdictDay>& verdicts : market.verdicts) verdicts.shrink_to_fit();
  return market;
}

void CondenseDays(BacktestMarket& market, const std::vector<int>& horizons) {
  market.verdicts.assign(horizons.size(), {});
  market.walkedDays = market.days.size();
  market.firstDate = market.days.empty() ? 0.0f : market.days.front().date;
  market.lastDate = market.days.empty() ? 0.0f : market.days.back().date;
  for (const BacktestDay& day : market.days) Condense(day, horizons, market);
}

std::vector<BacktestMarket> WalkMarkets(const std::string& dataDir, const std::string& netsDir,
                                        const std::vector<std::string>& files, const BacktestOptions& options,
                                        const BacktestProgress& progress, unsigned threads,
                                        const BacktestWalked& walked) {
  std::vector<BacktestMarket> markets(files.size());
  std::vector<double> done(files.size(), 0.0);
  std::mutex mutex, walkedMutex;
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
      if (walked) {
        std::lock_guard<std::mutex> lock(walkedMutex);
        walked(m, markets[m]);
      }
      report(m, 1.0);
    }
  };
  if (threads == 0) threads = std::min(UsableCores(), 8u);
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
