// Reports > Verdict History on screen (offscreen) over 1,000 and 10,000 markets of 5,000 days: the
// time from opening the dialog with a run's result to its pictures painted, the time to show
// another market and then "All markets" again, and the count of every day's move that the run
// makes for the pictures of "All markets". The run itself is made up (its days drawn at random,
// judged with few resamples), as only its size matters here. The dialog runs on one thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <map>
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

VerdictHistory MakeHistory(int markets) {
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

// Made once for every benchmark of that many markets: at 10,000 it holds 49 million days.
const VerdictHistory& MadeHistory(int markets) {
  static std::map<int, VerdictHistory> made;
  auto found = made.find(markets);
  if (found == made.end()) found = made.emplace(markets, MakeHistory(markets)).first;
  return found->second;
}

struct Desktop {
  explicit Desktop(int markets) : history(MadeHistory(markets)) {
    frame = std::make_unique<TMainWindow>(state, platform, "ORVANT", TMainWindow::StartUp::Headless);
    window = std::make_unique<QtMainWindow>(*frame);
    binding = std::make_unique<WidgetBinding>(platform, *frame, window.get());
  }
  const VerdictHistory& history;
  ProgramState state;
  QtPlatform platform;
  std::unique_ptr<TMainWindow> frame;
  std::unique_ptr<QtMainWindow> window;
  std::unique_ptr<WidgetBinding> binding;
};

QListWidget* ScopesOf(QWidget* dialog) { return dialog->findChildren<QListWidget*>().value(0); }

// The dialog, counting the times its pictures were painted, each time with the whole window's
// frame; with `closeAfterFirst` it closes itself after the first.
class PaintCounting : public VerdictHistoryDialog {
 public:
  PaintCounting(TWindow* parent, const VerdictHistory& history, bool closeAfterFirst)
      : VerdictHistoryDialog(parent, history), closeAfterFirst_(closeAfterFirst) {}
  void AfterPaint() override {
    ++paints;
    auto* view = QApplication::activeModalWidget();
    if (view == nullptr) return;
    listed = ScopesOf(view)->count();
    view->grab();  // the frame, painted into an image: the offscreen window may not be exposed yet
    if (closeAfterFirst_) CloseWindow(IDCANCEL);
  }
  int paints = 0;
  int listed = 0;

 private:
  bool closeAfterFirst_;
};

// Handles the events until the dialog has painted its pictures once more; false if it never did.
// Called from an event's handler, where the events the dialog posts meanwhile wait for the outer
// loop unless they are sent here.
bool PaintedAgain(PaintCounting& dialog) {
  const int before = dialog.paints;
  for (int i = 0; i < 100 && dialog.paints == before; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
  return dialog.paints > before;
}

// From the result to the dialog on screen with its table and picture painted.
void BM_VerdictHistoryShows(benchmark::State& st) {
  Desktop desktop(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    PaintCounting dialog(desktop.frame.get(), desktop.history, true);
    desktop.platform.ExecDialog(dialog);
    if (dialog.paints != 1) st.SkipWithError("the pictures were not painted");
    if (dialog.listed != st.range(0) + 1) st.SkipWithError("the markets were not listed");
  }
}

// A click on a market, then on "All markets", each until its pictures are painted.
void BM_VerdictHistoryAllMarketsAgain(benchmark::State& st) {
  Desktop desktop(static_cast<int>(st.range(0)));
  PaintCounting dialog(desktop.frame.get(), desktop.history, false);
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QListWidget* scopes = ScopesOf(view);
        bool painted = dialog.paints > 0 || PaintedAgain(dialog);
        for (auto _ : st) {
          scopes->setCurrentRow(1);
          painted = painted && PaintedAgain(dialog);
          scopes->setCurrentRow(0);  // "All markets"
          painted = painted && PaintedAgain(dialog);
        }
        if (!painted) st.SkipWithError("the pictures were not painted");
        view->reject();
      },
      Qt::QueuedConnection);
  desktop.platform.ExecDialog(dialog);
}

// The moves of every day counted once, as the run ends, for the pictures of "All markets".
// Arguments: markets, threads.
void BM_VerdictHistoryCountMoves(benchmark::State& st) {
  const VerdictHistory& history = MadeHistory(static_cast<int>(st.range(0)));
  for (auto _ : st)
    benchmark::DoNotOptimize(CountMoveBands(history.scopeMarkets[0], static_cast<unsigned>(st.range(1))).reach);
  st.SetItemsProcessed(st.iterations() * st.range(0) * kDays);
}

}  // namespace

BENCHMARK(BM_VerdictHistoryCountMoves)
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->ArgNames({"markets", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerdictHistoryShows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerdictHistoryAllMarketsAgain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
