// The chart of one market's whole history, painted by its one paint routine into an offscreen
// image of a screen's size (1920 x 1080 at device pixel ratio 1 and 2), as the widget paints:
// the first frame of a 5,000-day market from its file, a frame of pan with 25,000 bars in the
// file (a century of trading days) in a whole-history and a one-year view, the same with
// 100,000 bars as a stress figure, and the per-day values of a 5,000-day market (one core).
// Each frame shows the 9- and 18-day averages, the trailing stop, the verdict band and the RSI
// and ADX panes, their values all computed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "analysis/NetStore.h"
#include "bench/BenchData.h"
#include "platform/qt/QPainterSurface.h"
#include "reports/ChartPainter.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

ChartOptions BusyOptions() {
  ChartOptions options;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Ma9)] = true;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Ma18)] = true;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Stop)] = true;
  options.panes = {ChartPane::Rsi, ChartPane::Adx};
  options.verdicts = true;
  return options;
}

// A market file of `days` lines, read as the chart reads it, with every day's values.
struct Market {
  explicit Market(int days, bool values = true) {
    const std::vector<std::string> names = bench::WriteMarketFiles(dir.path(), 1, days);
    file = names[0];
    auto loaded = std::make_shared<ChartMarket>();
    if (LoadChartMarket(dir.path(), file, 2027, *loaded)) std::abort();
    market = loaded;
    if (values) {
      ChartHistoryWalk walk(market, nullptr, ReportLimits{});
      history = ComputeChartHistory(walk, market->bars.size());
    }
  }
  bench::ScratchDir dir;
  std::string file;
  std::shared_ptr<const ChartMarket> market;
  std::vector<ChartDay> history;
};

QImage Screen(double ratio) {
  QImage image(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  return image;
}

void Paint(QImage& image, const ChartScene& scene) {
  QPainterSurface surface(&image, kWidth, kHeight,
                          QPainterSurface::ColorOf(ChartColor(scene.theme, ChartInk::Background)));
  PaintChart(surface, scene);
}

// Opening: the file read, the day list made for the worker, the last year painted. The values
// come later from the worker, so the frame has none.
void BM_ChartFirstFrame(benchmark::State& st) {
  const double ratio = static_cast<double>(st.range(0));
  const bench::ScratchDir dir;
  const std::string file = bench::WriteMarketFiles(dir.path(), 1, 5000)[0];
  QImage image = Screen(ratio);
  for (auto _ : st) {
    auto market = std::make_shared<ChartMarket>();
    if (LoadChartMarket(dir.path(), file, 2027, *market)) st.SkipWithError("the market was not read");
    const ChartHistoryWalk walk(market, nullptr, ReportLimits{});
    std::vector<ChartDay> days(market->bars.size());
    ChartScene scene;
    scene.market = market.get();
    scene.days = &days;
    scene.options = BusyOptions();
    scene.range = LastYear(*market);
    Paint(image, scene);
    benchmark::DoNotOptimize(walk.Days());
  }
}

// A pan of one bar a frame over a market of st.range(1) bars; st.range(2) 0: the whole history
// in view, 1: a year.
void BM_ChartPanFrame(benchmark::State& st) {
  const double ratio = static_cast<double>(st.range(0));
  static std::map<int, std::unique_ptr<Market>> markets;
  auto& held = markets[static_cast<int>(st.range(1))];
  if (!held) held = std::make_unique<Market>(static_cast<int>(st.range(1)));
  const Market& m = *held;
  QImage image = Screen(ratio);
  ChartScene scene;
  scene.market = m.market.get();
  scene.days = &m.history;
  scene.options = BusyOptions();
  const std::size_t bars = m.market->bars.size();
  scene.range = st.range(2) == 0 ? WholeHistory(bars) : ChartRange{static_cast<double>(bars) / 2, 252};
  double step = st.range(2) == 0 ? 0 : 1;
  for (auto _ : st) {
    scene.range = Pan(scene.range, step, bars);
    if (scene.range.first + scene.range.count >= static_cast<double>(bars)) step = -step;
    Paint(image, scene);
  }
  st.SetLabel(std::to_string(bars) + " bars");
}

// The values of every day of a 5,000-day market, as the worker computes them, on this thread;
// st.range(0) 1: with its network.
void BM_ChartHistory(benchmark::State& st) {
  const bench::ScratchDir dir;
  const std::vector<std::string> names = bench::WriteMarketFiles(dir.path(), 1, 5000);
  bench::WriteNetworkFiles(dir.path(), names);
  auto market = std::make_shared<ChartMarket>();
  if (LoadChartMarket(dir.path(), names[0], 2027, *market)) st.SkipWithError("the market was not read");
  std::size_t days = 0;
  for (auto _ : st) {
    std::optional<Problem> problem;
    std::unique_ptr<NetworkStore> network =
        st.range(0) == 1 ? LoadChartNetwork(dir.path(), market->name, problem) : nullptr;
    if (st.range(0) == 1 && network == nullptr) st.SkipWithError("no network");
    ChartHistoryWalk walk(market, std::move(network), ReportLimits{});
    const std::vector<ChartDay> history = ComputeChartHistory(walk, market->bars.size());
    days = walk.Days();
    benchmark::DoNotOptimize(history.data());
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * days));
}

}  // namespace

BENCHMARK(BM_ChartFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPanFrame)
    ->ArgsProduct({{1, 2}, {25000}, {0, 1}})
    ->Args({1, 100000, 0})
    ->Args({2, 100000, 0})
    ->Args({1, 100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
