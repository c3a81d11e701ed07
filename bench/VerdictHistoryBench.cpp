// Reports > Verdict History on screen (offscreen) over 1,000 markets of 5,000 days: the time from
// opening the dialog with a run's result to its first frame painted, and the time to show another
// market and then "All markets" again. The run itself is made up (its days drawn at random, judged
// with few resamples), as only its size matters here. One thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <clocale>
#include <memory>
#include <string>

#include "base/ProgramState.h"
#include "base/SeededRandom.h"
#include "core/TMainWindow.h"
#include "platform/qt/QtDialogView.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"
#include "reports/VerdictHistoryDialog.h"

namespace {

constexpr int kDays = 4940;  // the days with a whole horizon of a market of 5,000 lines

VerdictHistory MadeHistory(int markets) {
  VerdictHistory history;
  SeededRandom random(3);
  history.markets.resize(static_cast<std::size_t>(markets));
  for (int m = 0; m < markets; ++m) {
    BacktestMarket& market = history.markets[static_cast<std::size_t>(m)];
    market.name = "M" + std::to_string(100000 + m);
    market.file = market.name + ".DAT";
    market.walkedDays = kDays + 5;
    market.verdicts.resize(1);
    for (int t = 0; t < kDays; ++t) {
      VerdictDay day;
      day.date = static_cast<float>(1000101 + t);
      day.move = static_cast<float>(2.0 * random.Normal());
      day.size = static_cast<float>(std::fabs(random.Normal()));
      day.nextMove = static_cast<float>(random.Normal());
      day.trend = static_cast<std::uint8_t>(1 + random.Below(3));
      day.third = static_cast<std::uint8_t>(4 + random.Below(3));
      day.outlook = 12;
      day.flags = static_cast<std::uint8_t>(random.Below(64));
      market.verdicts[0].push_back(day);
    }
  }
  std::vector<const BacktestMarket*> tested;
  for (const BacktestMarket& market : history.markets) tested.push_back(&market);
  FamilyOptions options;
  options.resamples = 100;
  options.sensitivity = false;
  JudgeHistory(history, tested, options);
  return history;
}

struct Desktop {
  explicit Desktop(int markets) : history(MadeHistory(markets)) {
    frame = std::make_unique<TMainWindow>(state, platform, "ORVANT", TMainWindow::StartUp::Headless);
    window = std::make_unique<QtMainWindow>(*frame);
    binding = std::make_unique<WidgetBinding>(platform, *frame, window.get());
  }
  VerdictHistory history;
  ProgramState state;
  QtPlatform platform;
  std::unique_ptr<TMainWindow> frame;
  std::unique_ptr<QtMainWindow> window;
  std::unique_ptr<WidgetBinding> binding;
};

QListWidget* ScopesOf(QWidget* dialog) { return dialog->findChildren<QListWidget*>().value(0); }

// The dialog paints its pictures from the event loop once it is shown and after each handler:
// until those events are handled the pictures are not on screen.
void Painted(QWidget* view) {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
  view->repaint();
}

void BM_VerdictHistoryShows(benchmark::State& st) {
  Desktop desktop(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    VerdictHistoryDialog dialog(desktop.frame.get(), desktop.history);
    int scopes = 0;
    QTimer::singleShot(0, [&] {
      auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      Painted(view);
      scopes = ScopesOf(view)->count();
      view->reject();
    });
    desktop.platform.ExecDialog(dialog);
    if (scopes != st.range(0) + 1) st.SkipWithError("the markets were not listed");
  }
}

void BM_VerdictHistoryAllMarketsAgain(benchmark::State& st) {
  Desktop desktop(static_cast<int>(st.range(0)));
  VerdictHistoryDialog dialog(desktop.frame.get(), desktop.history);
  QTimer::singleShot(0, [&] {
    auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QListWidget* scopes = ScopesOf(view);
    Painted(view);
    for (auto _ : st) {
      scopes->setCurrentRow(1);
      Painted(view);
      scopes->setCurrentRow(0);  // "All markets"
      Painted(view);
    }
    view->reject();
  });
  desktop.platform.ExecDialog(dialog);
}

// The picture of a verdict over all markets, made the first time it is shown.
void BM_VerdictHistoryAllMarketsPicture(benchmark::State& st) {
  const VerdictHistory history = MadeHistory(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(DistributionOf(history.scopeMarkets[0], 1).reach);
  st.SetItemsProcessed(st.iterations() * st.range(0) * kDays);
}

}  // namespace

BENCHMARK(BM_VerdictHistoryAllMarketsPicture)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerdictHistoryShows)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerdictHistoryAllMarketsAgain)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
