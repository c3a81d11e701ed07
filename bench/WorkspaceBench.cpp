// The workspace's market list on screen (offscreen) over a data directory of many markets: the
// first screen of rows (the directory listed, the first rows read from the ends of their files,
// the table painted), the whole fill in the background from a warm and from a cold page cache,
// and a sort and a keystroke in the filter with every row there.
//
// The markets: ORVANT_BENCH_MARKETS names a directory of market files (`orvant-perf markets DIR
// 10000 5000` writes them to DIR/data); without it, 2,000 markets of 5,000 lines are written to
// a scratch directory first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchData.h"
#include "desktop/MarketListView.h"
#include "desktop/MarketTableModel.h"
#include "platform/DirList.h"

namespace {

int CurrentYear() { return 2027; }

const std::string& MarketsDir() {
  static std::unique_ptr<bench::ScratchDir> scratch;
  static const std::string dir = [] {
    if (const char* given = std::getenv("ORVANT_BENCH_MARKETS"); given != nullptr && *given != '\0')
      return std::string(given);
    scratch = std::make_unique<bench::ScratchDir>();
    bench::WriteMarketFiles(scratch->path(), 2000, 5000);
    return scratch->path();
  }();
  return dir;
}

// Drops the market files' pages from the page cache, as after a restart of the machine.
void EvictFromCache(const std::string& dir) {
  for (const std::string& file : ListFiles(dir)) {
    const int fd = ::open((dir + "/" + file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// A shown list of the right size, as the workspace's dock holds it.
std::unique_ptr<MarketListView> ShownList() {
  auto view = std::make_unique<MarketListView>();
  view->resize(560, 700);
  view->show();
  return view;
}

bool WaitFilled(MarketListView& view) {
  QElapsedTimer waited;
  waited.start();
  while (!view.IsFilled() && waited.elapsed() < 600000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  return view.IsFilled();
}

void BM_FirstScreen(benchmark::State& st) {
  const QString dir = QString::fromStdString(MarketsDir());
  for (auto _ : st) {
    st.PauseTiming();
    auto view = ShownList();
    st.ResumeTiming();
    view->Load(dir, CurrentYear());
    view->Table().viewport()->repaint();
    st.PauseTiming();
    if (view->Model().rowCount() == 0) st.SkipWithError("no rows on the first screen");
    view.reset();  // stops the fill
    st.ResumeTiming();
  }
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeFill(benchmark::State& st, bool cold) {
  const QString dir = QString::fromStdString(MarketsDir());
  std::size_t rows = 0;
  for (auto _ : st) {
    st.PauseTiming();
    if (cold) EvictFromCache(MarketsDir());
    auto view = ShownList();
    st.ResumeTiming();
    view->Load(dir, CurrentYear());
    if (!WaitFilled(*view)) st.SkipWithError("the list did not fill");
    st.PauseTiming();
    rows = view->List().Size();
    view.reset();
    st.ResumeTiming();
  }
  st.counters["markets"] = static_cast<double>(rows);
}
void BM_WholeFillWarm(benchmark::State& st) { WholeFill(st, false); }
void BM_WholeFillCold(benchmark::State& st) { WholeFill(st, true); }
BENCHMARK(BM_WholeFillWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WholeFillCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A list with every row there, highlighted on a market in its middle.
struct FilledList {
  FilledList() : view(ShownList()) {
    view->Load(QString::fromStdString(MarketsDir()), CurrentYear());
    WaitFilled(*view);
    view->SetCurrentFile(view->Model().FileAt(view->Model().rowCount() / 2));
    QApplication::processEvents();
  }
  std::unique_ptr<MarketListView> view;
};

void BM_SortByClose(benchmark::State& st) {
  FilledList list;
  QTableView& table = list.view->Table();
  bool ascending = true;
  for (auto _ : st) {
    table.sortByColumn(static_cast<int>(MarketColumn::Close), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    table.viewport()->repaint();
    ascending = !ascending;
  }
  st.counters["rows"] = static_cast<double>(list.view->Model().rowCount());
}
BENCHMARK(BM_SortByClose)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterKeystroke(benchmark::State& st) {
  FilledList list;
  QLineEdit& filter = list.view->FilterField();
  QTableView& table = list.view->Table();
  // Typing "M00" and taking the last letter back again, one keystroke per iteration.
  const QString typed[] = {QStringLiteral("M"), QStringLiteral("M0"), QStringLiteral("M00"), QStringLiteral("M0")};
  std::size_t at = 0;
  for (auto _ : st) {
    filter.setText(typed[at++ % std::size(typed)]);
    table.viewport()->repaint();
  }
  st.counters["rows"] = static_cast<double>(list.view->List().Size());
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
