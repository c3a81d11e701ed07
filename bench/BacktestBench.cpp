// The walk-forward test of the basic report: K markets of N daily lines each, every day of 60
// accepted lines up to it walked (matrix, indicators, neural price, basic report), then the
// summaries with their bootstrap, then the whole run judged as one family. Items are the days
// tested.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchData.h"
#include "reports/Backtest.h"
#include "reports/BacktestStatistics.h"
#include "reports/VerdictHistoryDialog.h"

namespace {

struct BacktestData {
  bench::ScratchDir dir;
  std::string data = dir.path() + "/data", nets = dir.path() + "/nets";
  std::vector<std::string> names;

  BacktestData(int markets, int lines) {
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(nets);
    names = bench::WriteMarketFiles(data, markets, lines);
    bench::WriteNetworkFiles(nets, names);
  }
};

// The horizons of a run: 5 days alone, or 1, 5 and 20 days together.
std::vector<int> Horizons(std::int64_t count) { return count == 3 ? std::vector<int>{1, 5, 20} : std::vector<int>{5}; }

// As the run walks: the statistics' few bytes per day, not each day's full row.
BacktestOptions WalkOptions(std::int64_t horizons = 1) {
  BacktestOptions options;
  options.keepDays = false;
  options.horizons = Horizons(horizons);
  return options;
}

std::size_t Days(const std::vector<BacktestMarket>& markets) {
  std::size_t days = 0;
  for (const BacktestMarket& market : markets) days += market.walkedDays;
  return days;
}

void BM_BacktestWalk(benchmark::State& st) {
  const BacktestData input(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  std::size_t days = 0;
  for (auto _ : st) {
    const std::vector<BacktestMarket> markets = WalkMarkets(input.data, input.nets, input.names, WalkOptions());
    days = Days(markets);
    benchmark::DoNotOptimize(days);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(days));
}

// The summaries the command makes: one per market and one over all of them.
void BM_BacktestSummaries(benchmark::State& st) {
  const BacktestData input(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  const std::vector<BacktestMarket> markets = WalkMarkets(input.data, input.nets, input.names, WalkOptions());
  std::vector<const BacktestMarket*> all;
  for (const BacktestMarket& market : markets) all.push_back(&market);
  for (auto _ : st) {
    for (const BacktestMarket* market : all) benchmark::DoNotOptimize(Summarize({market}, 5).days);
    benchmark::DoNotOptimize(Summarize(all, 5).days);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(Days(markets)));
}

// The walk on a given number of threads, at one horizon or three. Arguments: markets, lines,
// threads, horizons (1 or 3).
void BM_BacktestWalkOnThreads(benchmark::State& st) {
  const BacktestData input(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  const unsigned threads = static_cast<unsigned>(st.range(2));
  std::size_t days = 0;
  for (auto _ : st) {
    const std::vector<BacktestMarket> markets =
        WalkMarkets(input.data, input.nets, input.names, WalkOptions(st.range(3)), {}, threads);
    days = Days(markets);
    benchmark::DoNotOptimize(days);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(days));
}

// The whole run judged as one family, as the command judges it: the block length chosen from the
// data, 10,000 resamples, the sensitivity at twice and four times the length; on a given number
// of threads. Arguments: markets, lines, threads, horizons (1 or 3).
void BM_BacktestFamily(benchmark::State& st) {
  const BacktestData input(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  const std::vector<BacktestMarket> markets = WalkMarkets(input.data, input.nets, input.names, WalkOptions(st.range(3)),
                                                          {}, static_cast<unsigned>(st.range(2)));
  std::vector<const BacktestMarket*> all;
  for (const BacktestMarket& market : markets) all.push_back(&market);
  FamilyOptions options;
  options.horizons = Horizons(st.range(3));
  options.threads = static_cast<unsigned>(st.range(2));
  std::size_t size = 0;
  int block = 0;
  for (auto _ : st) {
    const BacktestFamily family = JudgeRun(all, options);
    size = family.size;
    block = family.block;
    benchmark::DoNotOptimize(family.horizons.front().overall.days);
  }
  st.counters["family"] = static_cast<double>(size);
  st.counters["block"] = block;
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(Days(markets)));
}

// Reports > Verdict History's run as the desktop makes it (MakeVerdictHistory, on the usable
// cores): the walk of every market with its network, the family judged with the default options,
// the moves counted for the pictures. Counters: the walked days a second and the process's peak
// resident memory per market-day (the market files are written before, and take little). The
// argument is the number of markets of 5,000 lines.
void BM_VerdictHistoryRun(benchmark::State& st) {
  const int markets = static_cast<int>(st.range(0)), lines = 5000;
  const BacktestData input(markets, lines);
  ProgramState state;
  state.Base_Path = input.dir.path();
  state.paths.dataDir = input.data;
  state.paths.netsDir = input.nets;
  std::size_t days = 0;
  for (auto _ : st) {
    const VerdictHistory history = MakeVerdictHistory(state, input.names);
    days = Days(history.markets);
    benchmark::DoNotOptimize(history.summaries.size());
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(days));
  st.counters["peak_bytes_per_market_day"] =
      static_cast<double>(bench::PeakResidentBytes()) / (static_cast<double>(markets) * lines);
}

// The run over 10,000 markets takes some 12 minutes on two cores and 2.9 GB of market files: it
// is measured only when ORVANT_BENCH_10000=1 is set.
[[maybe_unused]] const bool kLargeHistory = [] {
  const char* large = std::getenv("ORVANT_BENCH_10000");
  if (large != nullptr && std::string(large) == "1")
    benchmark::RegisterBenchmark("BM_VerdictHistoryRun", BM_VerdictHistoryRun)
        ->Arg(10000)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK(BM_VerdictHistoryRun)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BacktestWalkOnThreads)
    ->Args({100, 5000, 2, 1})
    ->Args({100, 5000, 2, 3})
    ->Args({1000, 5000, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_BacktestFamily)
    ->Args({100, 5000, 2, 1})
    ->Args({100, 5000, 2, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_BacktestWalk)->Args({4, 3000})->Args({32, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BacktestSummaries)->Args({4, 3000})->Args({32, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
