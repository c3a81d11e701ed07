// The measuring tool of bench/compare.sh. Subcommands:
//   markets DIR K L     K market files of L lines in DIR/data, their network files in DIR/nets,
//                       an empty DIR/out, and the file names in DIR/files.txt
//   load DATADIR        seconds of one load and indicator run over every file of DATADIR/../files.txt
//   correlate K RUNS [CSV]  median seconds of RUNS correlations of K markets; CSV receives the
//                       day values of the last 34 days of their common calendar (empty where a
//                       market has no such day), one column per market
//   rss K               correlates K markets once and prints the peak resident bytes and the pairs
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "analysis/Correlation.h"
#include "analysis/Indicators.h"
#include "bench/BenchData.h"
#include "marketdata/MarketFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

int Markets(const std::string& dir, int k, int lines) {
  for (const char* sub : {"data", "nets", "out"}) fs::create_directories(dir + "/" + sub);
  const std::vector<std::string> names = bench::WriteMarketFiles(dir + "/data", k, lines);
  bench::WriteNetworkFiles(dir + "/nets", names);
  std::ofstream list(dir + "/files.txt");
  for (const std::string& name : names) list << name << '\n';
  return list ? 0 : 1;
}

int Load(const std::string& dataDir) {
  std::vector<std::string> names;
  std::ifstream list(fs::path(dataDir).parent_path() / "files.txt");
  for (std::string name; std::getline(list, name);) names.push_back(name);
  ProgramState state;
  bench::SelectMarkets(state, fs::absolute(dataDir).string(), names);
  const auto start = Clock::now();
  LoadMarketsWithIndicators(state);
  const double seconds = Seconds(start);
  std::size_t loaded = 0;
  for (const AnalData* r = state.HeadFile; r != nullptr; r = r->next) ++loaded;
  std::printf("%.6f\n", seconds);
  return loaded == names.size() && !names.empty() ? 0 : 1;
}

// The matrix pandas correlates: the last 34 dates of the calendar, each market's day value on
// each of them.
void WriteAlignedMatrix(const ProgramState& state, const std::string& path) {
  const std::vector<float> calendar = bench::Calendar(64);
  const std::vector<float> days(calendar.end() - kCorrelationDays, calendar.end());
  std::vector<std::map<float, float>> values;
  std::string header;
  for (const AnalData* r = state.HeadFile; r != nullptr; r = r->next) {
    std::map<float, float>& byDate = values.emplace_back();
    for (int n = DataRows(*r) - 1; n >= 0; --n) byDate[r->Market_Info[n][col::date]] = DayValue(r->Market_Info[n]);
    header += (header.empty() ? "" : ",") + r->name;
  }
  std::ofstream csv(path);
  csv << header << '\n';
  char cell[32];
  for (const float day : days) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k > 0) csv << ',';
      const auto found = values[k].find(day);
      if (found == values[k].end()) continue;
      std::snprintf(cell, sizeof cell, "%.9g", static_cast<double>(found->second));
      csv << cell;
    }
    csv << '\n';
  }
}

int Correlate(int k, int runs, const std::string& csvPath) {
  ProgramState state;
  bench::FillCorrelationRecords(state, k);
  if (!csvPath.empty()) WriteAlignedMatrix(state, csvPath);
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    FreeCorrelationList(state);
    const auto start = Clock::now();
    CorrelateMarkets(state);
    times.push_back(Seconds(start));
  }
  std::sort(times.begin(), times.end());
  std::printf("%.6f\n", times[times.size() / 2]);
  return state.CorelNodes.Size() == static_cast<std::size_t>(k) * (k - 1) / 2 ? 0 : 1;
}

int Rss(int k) {
  ProgramState state;
  bench::FillCorrelationRecords(state, k);
  CorrelateMarkets(state);
  std::printf("%lld %zu\n", bench::PeakResidentBytes(), state.CorelNodes.Size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "markets")
    return Markets(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
  if (args.size() == 2 && args[0] == "load") return Load(args[1]);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "correlate")
    return Correlate(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), args.size() == 4 ? args[3] : "");
  if (args.size() == 2 && args[0] == "rss") return Rss(std::atoi(args[1].c_str()));
  std::fprintf(stderr, "usage: orvant-perf markets DIR K L | load DATADIR | correlate K RUNS [CSV] | rss K\n");
  return 2;
}
