// Loading and indicators of K market files of L lines: items are the lines of the files.
#include <benchmark/benchmark.h>

#include "analysis/Indicators.h"
#include "bench/BenchData.h"
#include "marketdata/MarketFile.h"

namespace {

// Both benchmarks share this body and differ in the load way alone. The files are written once,
// outside the timing. Each pass starts from a new ProgramState, so no pass finds markets loaded by
// the one before, and selecting them is timed too.
void LoadAndIndicators(benchmark::State& st, MarketLoadWay way) {
  const int markets = static_cast<int>(st.range(0)), lines = static_cast<int>(st.range(1));
  const bench::ScratchDir dir;
  const std::vector<std::string> names = bench::WriteMarketFiles(dir.path(), markets, lines);
  for (auto _ : st) {
    ProgramState state;
    bench::SelectMarkets(state, dir.path(), names);
    LoadMarketsWithIndicators(state, way);
    benchmark::DoNotOptimize(state.HeadFile);
  }
  // With 100 markets of 5000 lines one pass counts 500000 items.
  st.SetItemsProcessed(st.iterations() * markets * lines);
}

void BM_LoadAndIndicators(benchmark::State& st) { LoadAndIndicators(st, MarketLoadWay::Fast); }
void BM_LoadAndIndicatorsPlain(benchmark::State& st) { LoadAndIndicators(st, MarketLoadWay::Plain); }

}  // namespace

// Real time makes the rate follow the wall clock and not the CPU time of the calling thread.
BENCHMARK(BM_LoadAndIndicators)->Args({100, 5000})->Args({1000, 5000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndIndicatorsPlain)->Args({100, 5000})->Unit(benchmark::kMillisecond);
