// Correlation of K markets of 60 rows on a common calendar with a few gaps: items are pairs.
#include <benchmark/benchmark.h>

#include "analysis/Correlation.h"
#include "bench/BenchData.h"

namespace {

void Correlation(benchmark::State& st, CorrelationWay way) {
  const int markets = static_cast<int>(st.range(0));
  ProgramState state;
  bench::FillCorrelationRecords(state, markets);
  for (auto _ : st) {
    FreeCorrelationList(state);
    CorrelateMarkets(state, way);
    benchmark::DoNotOptimize(state.HeadLine);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<long long>(markets) * (markets - 1) / 2);
}

void BM_Correlation(benchmark::State& st) { Correlation(st, CorrelationWay::Fast); }
void BM_CorrelationPlain(benchmark::State& st) { Correlation(st, CorrelationWay::Plain); }

}  // namespace

BENCHMARK(BM_Correlation)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorrelationPlain)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
