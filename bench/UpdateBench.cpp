// The update of many market files, each with one new bar: from a folder of CSV exports (the
// syncs to the disk made, and counted apart), and from a price source on 127.0.0.1.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/SafeWrite.h"
#include "bench/BenchData.h"
#include "marketdata/MarketUpdate.h"
#include "tests/support/PriceServer.h"

namespace {

struct Day {
  int year, month, day;
};

// Weekdays from 3 January 2001 on.
std::vector<Day> Weekdays(int count) {
  std::vector<Day> days;
  std::tm t{};
  t.tm_year = 101, t.tm_mon = 0, t.tm_mday = 3, t.tm_hour = 12;
  while (static_cast<int>(days.size()) < count) {
    std::time_t time = timegm(&t);
    std::tm d{};
    gmtime_r(&time, &d);
    if (d.tm_wday != 0 && d.tm_wday != 6) days.push_back({d.tm_year + 1900, d.tm_mon + 1, d.tm_mday});
    ++t.tm_mday;
  }
  return days;
}

// Market files of `lines` bars and, in `csvDir`, their exports holding the last `exportRows` of
// them and one day more. Returns the contents of the market files, to put back between runs.
std::vector<std::string> WriteUpdateData(const std::string& dataDir, const std::string& csvDir, int markets, int lines,
                                         int exportRows) {
  const std::vector<Day> days = Weekdays(lines + 1);
  std::vector<std::string> contents;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> step(-0.02, 0.02);
  for (int k = 0; k < markets; ++k) {
    std::string dat, csv = "Date,Open,High,Low,Close,Volume\n";
    double price = 50 + k % 100;
    char line[160];
    for (int i = 0; i <= lines; ++i) {
      const double open = std::round(price * 100) / 100;
      price *= 1 + step(random);
      const double close = std::round(price * 100) / 100;
      const double high = std::max(open, close) + 0.25, low = std::min(open, close) - 0.25;
      const Day& d = days[static_cast<std::size_t>(i)];
      if (i < lines) {
        std::snprintf(line, sizeof line, "%d    %f    %f    %f    %f\r\n",
                      (d.year % 100) * 10000 + d.month * 100 + d.day, open, high, low, close);
        dat += line;
      }
      if (i >= lines - exportRows) {
        std::snprintf(line, sizeof line, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,1000\n", d.year, d.month, d.day, open,
                      high, low, close);
        csv += line;
      }
    }
    const std::string name = bench::MarketFileName(k);
    std::ofstream(dataDir + "/" + name, std::ios::binary) << dat;
    std::ofstream(csvDir + "/" + name.substr(0, name.find('.')) + ".csv", std::ios::binary) << csv;
    contents.push_back(std::move(dat));
  }
  return contents;
}

// The real system calls, but a sync that only counts: the time without the syncs to the disk.
class UnsyncedOps : public FileOps {
 public:
  bool Sync(int) override {
    ++syncs;
    return true;
  }
  std::atomic<long> syncs{0};
};

struct UpdateData {
  bench::ScratchDir dir;
  std::string data = dir.path() + "/data", csv = dir.path() + "/csv";
  std::vector<std::string> contents, files;
  UpdateData(int markets, int lines, int exportRows) {
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(csv);
    contents = WriteUpdateData(data, csv, markets, lines, exportRows);
    for (int k = 0; k < markets; ++k) files.push_back(bench::MarketFileName(k));
  }
  void Restore() {
    for (std::size_t k = 0; k < files.size(); ++k)
      std::ofstream(data + "/" + files[k], std::ios::binary) << contents[k];
  }
};

void Check(benchmark::State& st, const UpdateRun& run, std::size_t markets) {
  std::size_t appended = 0;
  for (const MarketResult& m : run.markets) appended += m.plan.appended.size() == 1 && m.written ? 1 : 0;
  if (run.Failed() || appended != markets) st.SkipWithError("the update did not append one bar to every market");
}

// Times the update of every market of `data` by `settings`, each from the files as they were
// made; only the update itself is timed.
void TimeUpdates(benchmark::State& st, UpdateData& data, const UpdateSettings& settings) {
  for (auto _ : st) {
    st.PauseTiming();
    data.Restore();
    st.ResumeTiming();
    const UpdateRun run = UpdateMarkets(data.data, data.files, settings);
    st.PauseTiming();
    Check(st, run, data.files.size());
    st.ResumeTiming();
  }
}

// Args: markets, lines per file, rows per export (before the new day), threads, syncs (1 made, 0 counted only).
void BM_UpdateFromFolder(benchmark::State& st) {
  const int markets = static_cast<int>(st.range(0));
  UpdateData data(markets, static_cast<int>(st.range(1)), static_cast<int>(st.range(2)));
  UpdateSettings settings;
  settings.folder = data.csv;
  settings.concurrent = static_cast<unsigned>(st.range(3));
  UnsyncedOps unsynced;
  if (st.range(4) == 0) SetFileOps(&unsynced);
  TimeUpdates(st, data, settings);
  SetFileOps(nullptr);
  st.counters["syncs_skipped"] = static_cast<double>(unsynced.syncs.load()) / static_cast<double>(st.iterations());
  st.SetItemsProcessed(st.iterations() * markets);
}

// What bounds the update from a folder: the exports read and converted by the CSV import alone,
// on one thread. Args: markets, lines per file, rows per export.
void BM_UpdateSourcesReadOnly(benchmark::State& st) {
  const int markets = static_cast<int>(st.range(0));
  UpdateData data(markets, static_cast<int>(st.range(1)), static_cast<int>(st.range(2)));
  std::vector<std::string> texts;
  for (const std::string& file : data.files) {
    std::ifstream in(data.csv + "/" + file.substr(0, file.find('.')) + ".csv", std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (auto _ : st) {
    std::size_t bars = 0;
    for (const std::string& text : texts) bars += ReadSourceBars(text, "M.csv").bars.size();
    benchmark::DoNotOptimize(bars);
  }
  st.SetItemsProcessed(st.iterations() * markets);
}

// Args: markets, lines per file, rows per export, requests at a time.
void BM_UpdateFromLocalServer(benchmark::State& st) {
  const int markets = static_cast<int>(st.range(0));
  UpdateData data(markets, static_cast<int>(st.range(1)), static_cast<int>(st.range(2)));
  test::PriceServer server(data.csv, data.dir.path() + "/requests.log");
  if (server.Port() == 0) {
    st.SkipWithError("the local server did not start");
    return;
  }
  UpdateSettings settings;
  settings.addressTemplate = "http://127.0.0.1:" + std::to_string(server.Port()) + "/ok/{symbol}.csv";
  settings.concurrent = static_cast<unsigned>(st.range(3));
  settings.limits.hostPause = std::chrono::milliseconds(0);
  TimeUpdates(st, data, settings);
  st.SetItemsProcessed(st.iterations() * markets);
}

}  // namespace

BENCHMARK(BM_UpdateFromFolder)
    ->ArgNames({"markets", "lines", "rows", "threads", "synced"})
    ->Args({1000, 5000, 5000, 2, 1})
    ->Args({1000, 5000, 5000, 2, 0})
    ->Args({1000, 5000, 5000, 1, 0})
    ->Args({1000, 5000, 20, 2, 1})
    ->Args({1000, 5000, 20, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_UpdateSourcesReadOnly)
    ->ArgNames({"markets", "lines", "rows"})
    ->Args({1000, 5000, 5000})
    ->Args({1000, 5000, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_UpdateFromLocalServer)
    ->ArgNames({"markets", "lines", "rows", "concurrent"})
    ->Args({1000, 5000, 5000, 8})
    ->Args({1000, 5000, 20, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
