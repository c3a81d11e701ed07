// The walk-forward test of the basic report: K markets of N daily lines each, every day of 60
// accepted lines up to it walked (matrix, indicators, neural price, basic report), then the
// summaries with their bootstrap, then the whole run judged as one family. Items are the days
// tested.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/BenchData.h"
#include "reports/Backtest.h"
#include "reports/BacktestStatistics.h"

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

}  // namespace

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
