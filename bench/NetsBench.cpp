// Network evaluation and report files of K markets: items are the indicator rows evaluated.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "analysis/Indicators.h"
#include "analysis/NeuralNets.h"
#include "base/Paths.h"
#include "bench/BenchData.h"
#include "marketdata/MarketFile.h"
#include "platform/recording/RecordingPlatform.h"

namespace {

// Files are written and markets loaded once, before the loop, so the measured time holds only the
// network runs and their report files. Every iteration works on the same loaded state and output
// folder.
void BM_NeuralNetsAndReports(benchmark::State& st) {
  const int markets = static_cast<int>(st.range(0));
  const bench::ScratchDir dir;
  const std::string data = dir.path() + "/data", nets = dir.path() + "/nets", out = dir.path() + "/out";
  for (const std::string& sub : {data, nets, out}) std::filesystem::create_directory(sub);
  const std::vector<std::string> names = bench::WriteMarketFiles(data, markets, 100);
  bench::WriteNetworkFiles(nets, names);
  // Absolute, and read before the run, so that the working directory can be set back to it after
  // the loop.
  const std::string base = std::filesystem::current_path().string();

  ProgramState state;
  RecordingPlatform platform;
  bench::SelectMarkets(state, data, names);
  state.paths.netsDir = nets;
  state.paths.outputDir = out;
  state.Base_Path = base;
  LoadMarketsWithIndicators(state);
  for (auto _ : st)
    if (!RunNeuralNets(state, &platform).finished) st.SkipWithError("the neural-net run failed");
  EnterDirectory(base);
  // Each market counts for the rows from kFirstIndicatorRow to kMaxDataRows - 1, whatever its
  // file's length.
  st.SetItemsProcessed(st.iterations() * markets * (kMaxDataRows - kFirstIndicatorRow));
}

}  // namespace

// Wall time, since the default CPU time covers the main thread alone and leaves out waits for the
// disk.
BENCHMARK(BM_NeuralNetsAndReports)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
