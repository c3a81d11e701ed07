// The walk-forward test of the basic report: K markets of N daily lines each, every day of 60
// accepted lines up to it walked (matrix, indicators, neural price, basic report), then the
// summaries with their bootstrap. Items are the days tested.
#include <benchmark/benchmark.h>

#include <filesystem>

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

std::size_t Days(const std::vector<BacktestMarket>& markets) {
  std::size_t days = 0;
  for (const BacktestMarket& market : markets) days += market.days.size();
  return days;
}

void BM_BacktestWalk(benchmark::State& st) {
  const BacktestData input(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  std::size_t days = 0;
  for (auto _ : st) {
    const std::vector<BacktestMarket> markets = WalkMarkets(input.data, input.nets, input.names, BacktestOptions{});
    days = Days(markets);
    benchmark::DoNotOptimize(days);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(days));
}

// The summaries the command makes: one per market and one over all of them.
void BM_BacktestSummaries(benchmark::State& st) {
  const BacktestData input(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  const std::vector<BacktestMarket> markets = WalkMarkets(input.data, input.nets, input.names, BacktestOptions{});
  std::vector<const BacktestMarket*> all;
  for (const BacktestMarket& market : markets) all.push_back(&market);
  for (auto _ : st) {
    for (const BacktestMarket* market : all) benchmark::DoNotOptimize(Summarize({market}, 5).days);
    benchmark::DoNotOptimize(Summarize(all, 5).days);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(Days(markets)));
}

}  // namespace

BENCHMARK(BM_BacktestWalk)->Args({4, 3000})->Args({32, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BacktestSummaries)->Args({4, 3000})->Args({32, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
