#include "marketdata/SyntheticMarkets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/CNumbers.h"
#include "base/SafeWrite.h"
#include "base/SeededRandom.h"

namespace {

// The trading days: Monday to Friday, from the first Monday of 2023 to the end of 2025.
class WeekdayCalendar {
 public:
  bool Done() const { return year_ > 2025; }
  unsigned long Date() const { return static_cast<unsigned long>((year_ % 100) * 10000 + month_ * 100 + day_); }
  void NextDay() {
    do Step();
    while (weekday_ >= 5);
  }

 private:
  static int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
  }
  void Step() {
    weekday_ = (weekday_ + 1) % 7;
    if (++day_ <= DaysIn(year_, month_)) return;
    day_ = 1;
    if (++month_ <= 12) return;
    month_ = 1;
    ++year_;
  }
  int year_ = 2023, month_ = 1, day_ = 2;  // a Monday
  int weekday_ = 0;
};

enum class Regime { Up, Down, Range };
enum class Link { None, With, Against };

// How one market moves.
struct Style {
  const char* fileName;
  const char* about;
  double start;        // first close
  double tick;         // prices are whole ticks
  double vol;          // typical daily move, as a fraction of the price
  double drift;        // daily drift of a trend, in units of the day's volatility
  double reversion;    // daily pull of a range back to where it began
  double bias;         // drift of every day, in units of the day's volatility
  double alpha, beta;  // how strongly volatility follows the last move, and how long it lasts
  std::uint64_t seed;
  Link link;      // follows the first market's shocks and regimes, or mirrors them
  double weight;  // the share of the first market's shock in this market's shock
};

const Style kStyles[] = {
    {"ALPHA.DAT", "a metal-like market starting near 1900; BETA moves with it, GAMMA against it", 1900.0, 0.1, 0.011,
     0.12, 0.02, 0.0, 0.08, 0.90, 101, Link::None, 0.0},
    {"BETA.DAT", "moves with ALPHA (about 0.85 correlated), starting near 24, more volatile", 24.0, 0.005, 0.018, 0.12,
     0.02, 0.0, 0.08, 0.90, 202, Link::With, 0.85},
    {"GAMMA.DAT", "moves against ALPHA (about -0.7 correlated), starting near 103, calm", 103.0, 0.01, 0.006, 0.12,
     0.02, 0.0, 0.06, 0.92, 303, Link::Against, 0.70},
    {"DELTA.DAT", "long trends and wide ranges, starting near 78", 78.0, 0.01, 0.020, 0.25, 0.04, 0.0, 0.10, 0.85, 404,
     Link::None, 0.0},
    {"OMEGA.DAT", "an index-like market starting near 4400; a slight upward drift under its trends and ranges", 4400.0,
     0.25, 0.010, 0.10, 0.02, 0.06, 0.10, 0.88, 505, Link::None, 0.0},
    {"SIGMA.DAT", "a small price starting near 3.2 whose volatility comes in strong bursts", 3.2, 0.0005, 0.025, 0.10,
     0.03, 0.0, 0.14, 0.84, 606, Link::None, 0.0},
};
constexpr int kMarkets = sizeof(kStyles) / sizeof(kStyles[0]);

// The evolving state of one market.
struct Walk {
  explicit Walk(const Style& s) : style(s), random(s.seed), close(s.start), anchor(s.start), variance(s.vol * s.vol) {}
  const Style& style;
  SeededRandom random;
  Regime regime = Regime::Range;
  double close;
  double anchor;  // where the current range began
  double variance;
  double lastMove = 0;
};

// A regime lasts about 70 days; then one of the other two follows.
Regime NextRegime(Regime regime, SeededRandom& random) {
  if (random.Uniform() < 0.986) return regime;
  const int other = random.Uniform() < 0.5 ? 1 : 2;
  return static_cast<Regime>((static_cast<int>(regime) + other) % 3);
}

Regime Mirrored(Regime regime) {
  if (regime == Regime::Up) return Regime::Down;
  if (regime == Regime::Down) return Regime::Up;
  return regime;
}

double Mean(const Walk& walk, double sigma) {
  const double bias = walk.style.bias * sigma;
  switch (walk.regime) {
    case Regime::Up:
      return bias + walk.style.drift * sigma;
    case Regime::Down:
      return bias - walk.style.drift * sigma;
    case Regime::Range:
      break;
  }
  return bias - walk.style.reversion * (walk.close / walk.anchor - 1.0);
}

enum class Rounding { Nearest, Up, Down };

// A price as a whole number of ticks, at least one tick.
double RoundTo(double value, double tick, Rounding rounding) {
  const double ticks = value / tick;
  const double whole = rounding == Rounding::Nearest ? std::round(ticks)
                       : rounding == Rounding::Up    ? std::ceil(ticks)
                                                     : std::floor(ticks);
  return std::max(tick, whole * tick);
}

// The standard normal shocks of one market's day: the move of the close, the opening gap, and
// how far the high and the low reach beyond the open and the close.
struct Shocks {
  double move, gap, up, down;
};

Shocks Draw(SeededRandom& random) {
  Shocks s;
  s.move = random.Normal();
  s.gap = random.Normal();
  s.up = random.Normal();
  s.down = random.Normal();
  return s;
}

// A linked market's shocks: partly the leader's, whole bars alike, so that even the daily
// directional movement shows the link; mirrored for a market that moves against the leader.
Shocks Linked(const Style& style, const Shocks& leader, const Shocks& own) {
  const double w = style.weight, rest = std::sqrt(1.0 - w * w);
  const Shocks seen = style.link == Link::With ? leader : Shocks{-leader.move, -leader.gap, leader.down, leader.up};
  return {w * seen.move + rest * own.move, w * seen.gap + rest * own.gap, w * seen.up + rest * own.up,
          w * seen.down + rest * own.down};
}

SyntheticBar Day(Walk& walk, const Shocks& shocks, unsigned long date) {
  const Style& s = walk.style;
  walk.variance =
      (1.0 - s.alpha - s.beta) * s.vol * s.vol + s.alpha * walk.lastMove * walk.lastMove + s.beta * walk.variance;
  const double sigma = std::sqrt(walk.variance);
  const double move = std::clamp(Mean(walk, sigma) + sigma * shocks.move, -0.4, 0.4);
  const double previous = walk.close;
  walk.close = previous * (1.0 + move);
  walk.lastMove = move;

  SyntheticBar bar;
  bar.date = date;
  bar.open = RoundTo(previous * (1.0 + 0.3 * sigma * shocks.gap), s.tick, Rounding::Nearest);
  bar.close = RoundTo(walk.close, s.tick, Rounding::Nearest);
  const double top = std::max(bar.open, bar.close), bottom = std::min(bar.open, bar.close);
  bar.high = std::max(top, RoundTo(top * (1.0 + 0.6 * sigma * std::fabs(shocks.up)), s.tick, Rounding::Up));
  bar.low = std::min(bottom, RoundTo(bottom * (1.0 - 0.6 * sigma * std::fabs(shocks.down)), s.tick, Rounding::Down));
  return bar;
}

void AdvanceRegime(Walk& walk, const Walk& leader) {
  const Regime before = walk.regime;
  if (walk.style.link == Link::None)
    walk.regime = NextRegime(walk.regime, walk.random);
  else
    walk.regime = walk.style.link == Link::With ? leader.regime : Mirrored(leader.regime);
  if (walk.regime == Regime::Range && before != Regime::Range) walk.anchor = walk.close;
}

}  // namespace

std::vector<SyntheticMarket> SampleMarkets() {
  std::vector<Walk> walks;
  walks.reserve(kMarkets);
  std::vector<SyntheticMarket> markets(kMarkets);
  for (int m = 0; m < kMarkets; ++m) {
    walks.emplace_back(kStyles[m]);
    markets[m].fileName = kStyles[m].fileName;
    markets[m].about = kStyles[m].about;
  }
  for (WeekdayCalendar calendar; !calendar.Done(); calendar.NextDay()) {
    const Shocks leader = Draw(walks[0].random);
    for (int m = 0; m < kMarkets; ++m) {
      Walk& walk = walks[m];
      AdvanceRegime(walk, walks[0]);
      Shocks shocks = m == 0 ? leader : Draw(walk.random);
      if (walk.style.link != Link::None) shocks = Linked(walk.style, leader, shocks);
      markets[m].bars.push_back(Day(walk, shocks, calendar.Date()));
    }
  }
  return markets;
}

std::string MarketFileText(const std::vector<SyntheticBar>& bars) {
  std::string text;
  text.reserve(bars.size() * 64);
  for (const SyntheticBar& bar : bars)
    text += FormatC("%lu    %f    %f    %f    %f\r\n", bar.date, bar.open, bar.high, bar.low, bar.close);
  return text;
}

std::optional<Problem> WriteSampleMarkets(const std::string& dataDir) {
  for (const SyntheticMarket& market : SampleMarkets()) {
    const std::string path = dataDir + "/" + market.fileName;
    if (std::optional<Problem> problem = ReplaceFile(path, MarketFileText(market.bars), SyncPolicy::Synced))
      return problem;
  }
  return std::nullopt;
}
