// The whole road of orvant-cli analyze (selection, load, indicators, correlation, networks,
// report files, basic reports) on K markets of L lines: items are the lines of the files.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/cli/AnalysisRoad.h"
#include "bench/BenchData.h"

namespace {

void BM_AnalyzeRoad(benchmark::State& st) {
  const int markets = static_cast<int>(st.range(0)), lines = static_cast<int>(st.range(1));
  const bench::ScratchDir dir;
  RoadOptions options;
  options.dataDir = dir.path() + "/data";
  options.netsDir = dir.path() + "/nets";
  options.outDir = dir.path() + "/out";
  for (const std::string& sub : {options.dataDir, options.netsDir, options.outDir})
    std::filesystem::create_directory(sub);
  options.files = bench::WriteMarketFiles(options.dataDir, markets, lines);
  bench::WriteNetworkFiles(options.netsDir, options.files);
  for (auto _ : st) {
    AnalysisRoad road(options, false);
    road.Run();
    if (road.ExitStatus() != 0) st.SkipWithError("the road refused work");
  }
  st.SetItemsProcessed(st.iterations() * markets * lines);
}

}  // namespace

BENCHMARK(BM_AnalyzeRoad)->Args({100, 5000})->Args({1000, 5000})->Unit(benchmark::kMillisecond)->UseRealTime();
