// Painting the market graph with every series on the recording surface: items are the days
// drawn (29 per paint).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "analysis/Indicators.h"
#include "base/Paths.h"
#include "bench/BenchData.h"
#include "marketdata/MarketFile.h"
#include "platform/recording/RecordingSurface.h"
#include "reports/MarketGraph.h"

namespace {

// Used just to turn paints into items, as it is not handed to DrawMarketGraph. If the number of
// days drawn changes, this has to change with it, or the reported rate is wrong.
constexpr int kGraphDays = 29;

void BM_MarketGraphPaint(benchmark::State& st) {
  const bench::ScratchDir dir;
  const std::vector<std::string> names = bench::WriteMarketFiles(dir.path(), 1, 5000);
  // Remembered before the load and entered again after it, so the paints start from the same
  // directory whatever the load makes current.
  const std::string base = std::filesystem::current_path().string();
  ProgramState state;
  bench::SelectMarkets(state, dir.path(), names);
  LoadMarketsWithIndicators(state);
  EnterDirectory(base);
  MarketGraphOptions options;
  options.ticked.fill(true);
  std::size_t drawn = 0;
  for (auto _ : st) {
    // A new record for each pass, so lines.size() below counts the lines of one paint and not
    // those of earlier ones.
    SurfaceRecord record;
    RecordingSurface surface(record, 640, 320, TextMetrics{8, 16, 0});
    const TextMetrics metrics = surface.SelectFixedFont();
    options.cxChar = metrics.tmAveCharWidth;
    options.cyChar = metrics.tmHeight + metrics.tmExternalLeading;
    DrawMarketGraph(surface, *state.HeadFile, options);
    drawn += record.lines.size();
    benchmark::DoNotOptimize(drawn);
  }
  if (drawn == 0) st.SkipWithError("nothing was drawn");
  st.SetItemsProcessed(st.iterations() * kGraphDays);
}

}  // namespace

BENCHMARK(BM_MarketGraphPaint)->Unit(benchmark::kMicrosecond);
