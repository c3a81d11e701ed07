// The universes of simulated markets behind the checks of the verdict test's calibration and
// power (tools/verdict-calibration.sh):
//   universe DIR SEED KIND MARKETS DAYS
// writes MARKETS market files of DAYS business days into DIR, named M01.DAT, M02.DAT, ...
// KIND is one of
//   independent  daily log moves of sd 1%, independent from day to day
//   clustered    volatility that clusters: GARCH(1,1), alpha 0.08, beta 0.90, long-run sd 1%
//   power        clustered, and the log moves of the 5 days after each day whose General Trend is
//                Up (as the basic report of the file cut after that day says) get a drift of 0.3
//                of the day's standard deviation
// The markets of a universe share a common factor (correlation 0.3 between their moves).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/MarketWindows.h"
#include "base/CNumbers.h"
#include "base/SeededRandom.h"
#include "marketdata/MarketFile.h"
#include "reports/BasicReport.h"

namespace {

enum class Kind { Independent, Clustered, Power };

constexpr double kDailySd = 0.01, kAlpha = 0.08, kBeta = 0.90, kCommon = 0.3, kDrift = 0.3;
constexpr int kDriftDays = 5;

// Business days from 4 January 2010, as YYMMDD.
std::vector<int> BusinessDays(int count) {
  std::vector<int> days;
  int y = 2010, m = 1, d = 4, weekday = 1;  // a Monday
  const auto length = [](int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : lengths[month - 1];
  };
  while (static_cast<int>(days.size()) < count) {
    if (weekday <= 5) days.push_back((y % 100) * 10000 + m * 100 + d);
    weekday = weekday % 7 + 1;
    if (++d > length(y, m)) d = 1, m = m == 12 ? (++y, 1) : m + 1;
  }
  return days;
}

struct Market {
  std::string text;
  std::vector<MarketRead> reads;
  double logClose = std::log(100.0), variance = kDailySd * kDailySd;
  int driftLeft = 0;
};

int Universe(const std::string& dir, std::uint64_t seed, Kind kind, int markets, int count) {
  std::filesystem::create_directories(dir);
  SeededRandom random(seed * 7919 + static_cast<std::uint64_t>(kind));
  const std::vector<int> dates = BusinessDays(count);
  std::vector<Market> universe(markets);
  auto record = std::make_unique<AnalData>();
  const ReportLimits limits;
  const double own = std::sqrt(1.0 - kCommon);
  for (int t = 0; t < count; ++t) {
    const double common = random.Normal();
    for (Market& m : universe) {
      const double sd = kind == Kind::Independent ? kDailySd : std::sqrt(m.variance);
      double move = sd * (std::sqrt(kCommon) * common + own * random.Normal());
      if (m.driftLeft > 0) move += kDrift * sd, --m.driftLeft;
      if (kind != Kind::Independent)
        m.variance = kDailySd * kDailySd * (1 - kAlpha - kBeta) + kAlpha * move * move + kBeta * m.variance;
      const double open = std::exp(m.logClose);
      m.logClose += move;
      const double close = std::exp(m.logClose);
      const double high = std::max(open, close) * (1.0 + 0.3 * sd * random.Uniform());
      const double low = std::min(open, close) * (1.0 - 0.3 * sd * random.Uniform());
      const std::string line = FormatC("%d    %.4f    %.4f    %.4f    %.4f", dates[t], open, high, low, close);
      m.text += line + "\r\n";
      if (kind != Kind::Power) continue;
      MarketRead read;
      read.endsLine = true;
      read.accepted = StoreMarketRead(line, read.row);
      m.reads.push_back(read);
      if (m.reads.size() < 60) continue;
      LoadWindow(m.reads, m.reads.size() - 1, *record);
      if (ReportOnRecord(limits, *record).trend == "Up") m.driftLeft = kDriftDays;
    }
  }
  for (int i = 0; i < markets; ++i) {
    const std::string path = dir + FormatC("/M%02d.DAT", i + 1);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr ||
        std::fwrite(universe[i].text.data(), 1, universe[i].text.size(), file) != universe[i].text.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(file);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 6 && args[0] == "universe") {
    const std::string& kind = args[3];
    const Kind k = kind == "independent" ? Kind::Independent : kind == "clustered" ? Kind::Clustered : Kind::Power;
    if (kind != "independent" && kind != "clustered" && kind != "power") return 2;
    return Universe(args[1], std::strtoull(args[2].c_str(), nullptr, 10), k, std::atoi(args[4].c_str()),
                    std::atoi(args[5].c_str()));
  }
  std::fprintf(stderr, "usage: orvant-calibrate universe DIR SEED independent|clustered|power MARKETS DAYS\n");
  return 2;
}
