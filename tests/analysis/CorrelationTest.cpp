#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/Correlation.h"
#include "analysis/Indicators.h"
#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// The correlation of a pair transcribed from its formula, apart from the program's code.
float ReferenceArr(const AnalData& a, const AnalData& b) {
  auto rows = [](const AnalData& r) {
    int n = 0;
    while (n < 61 && r.Market_Info[n][0] != 0) n++;
    return n;
  };
  auto value = [](const float* row) {
    return row[9] > 0 ? (float)((double)row[9] * 100.0) : (float)((double)row[10] * -100.0);
  };
  const int ra = rows(a), rb = rows(b);
  float xtot = 0, xtot2 = 0, ytot = 0, ytot2 = 0, xytot = 0;
  int m = 0;
  for (int i = ra < 34 ? 0 : ra - 34; i < ra; i++) {
    for (int j = rb < 34 ? 0 : rb - 34; j < rb; j++) {
      if (b.Market_Info[j][0] != a.Market_Info[i][0]) continue;
      float y = value(b.Market_Info[j]);
      ytot = (float)(ytot + (double)y);
      ytot2 = (float)(ytot2 + (double)y * y);
      float x = value(a.Market_Info[i]);
      xtot = (float)(xtot + (double)x);
      xtot2 = (float)(xtot2 + (double)x * x);
      xytot = (float)((double)x * y + xytot);
      m++;
      break;
    }
  }
  double den = std::sqrt(std::fabs(m * (double)xtot2 - (double)xtot * xtot)) *
               std::sqrt(std::fabs(m * (double)ytot2 - (double)ytot * ytot));
  if (den == 0) return 0;
  double r = (m * (double)xytot - (double)xtot * ytot) / den;
  return (float)(r * r * 100.0);
}

// A day: its date and its day value v (pdi = v / 100 when v > 0, otherwise ndi = -v / 100).
struct Day {
  float date;
  float value;
};

AnalData Record(const std::string& name, const std::vector<Day>& days) {
  AnalData record;
  record.name = name;
  for (std::size_t i = 0; i < days.size(); ++i) {
    float* row = record.Market_Info[i];
    row[col::date] = days[i].date;
    if (days[i].value > 0)
      row[col::pdi] = days[i].value / 100;
    else
      row[col::ndi] = -days[i].value / 100;
  }
  return record;
}

// A varied day value for day d of a series.
float Wiggle(int d, int seed = 1) { return static_cast<float>(std::sin(d * 1.7 + seed) * 60.0); }

std::vector<Day> Series(int first, int last, int seed = 1) {
  std::vector<Day> days;
  for (int d = first; d <= last; ++d) days.push_back({static_cast<float>(d), Wiggle(d, seed)});
  return days;
}

float Checked(const AnalData& a, const AnalData& b) {
  const float percent = CorrelatePair(a, b);
  const float expected = ReferenceArr(a, b);
  EXPECT_EQ(std::memcmp(&percent, &expected, sizeof percent), 0) << percent << " instead of " << expected;
  return percent;
}

TEST(Correlation, DayValuesCarryTheDirection) {
  float row[kMatrixCols] = {};
  row[col::pdi] = 0.25f;
  EXPECT_EQ(DayValue(row), 25.0f);
  row[col::pdi] = 0, row[col::ndi] = 0.5f;
  EXPECT_EQ(DayValue(row), -50.0f);
  row[col::ndi] = 0;
  EXPECT_EQ(DayValue(row), 0.0f);
}

TEST(Correlation, IdenticalAndOppositeMarketsCorrelateFully) {
  const std::vector<Day> days = Series(1, 60);
  std::vector<Day> opposite = days;
  for (Day& day : opposite) day.value = -day.value;
  const AnalData a = Record("A", days);
  EXPECT_EQ(Checked(a, Record("B", days)), 100.0f);
  EXPECT_EQ(Checked(a, Record("C", opposite)), 100.0f);
  EXPECT_LT(Checked(a, Record("D", Series(1, 60, 5))), 100.0f);
}

TEST(Correlation, OnlyDaysOfTheSameDateInBothWindowsArePaired) {
  // A's window holds dates 7 to 40, B's dates 27 to 60: the days 27 to 40 agree, the rest not.
  std::vector<Day> b = Series(21, 60, 9);
  for (Day& day : b)
    if (day.date <= 40) day.value = Wiggle(static_cast<int>(day.date));
  EXPECT_EQ(Checked(Record("A", Series(1, 40)), Record("B", b)), 100.0f);
  // Days before a market's last 34 take no part: they disagree here.
  std::vector<Day> a = Series(1, 60);
  std::vector<Day> early = Series(1, 34);
  for (Day& day : early)
    if (day.date < 27) day.value = -Wiggle(static_cast<int>(day.date), 3);
  EXPECT_EQ(Checked(Record("A", a), Record("B", early)), 100.0f);
}

TEST(Correlation, ARepeatedDatePairsWithItsFirstRowInB) {
  // B holds date 20 twice, the second time with another value; A holds date 12 twice, with the
  // value of B's only day 12 both times.
  std::vector<Day> b = Series(1, 33);
  b.insert(b.begin() + 20, Day{20, -55});
  std::vector<Day> a = Series(1, 34);
  a[12] = {12, Wiggle(12)};
  EXPECT_EQ(Checked(Record("A", a), Record("B", b)), 100.0f);
  // And in the other order the duplicate of A is paired too, once per row of A.
  Checked(Record("B", b), Record("A", a));
}

TEST(Correlation, UndefinedCoefficientsGiveZero) {
  EXPECT_EQ(Checked(Record("A", Series(1, 34)), Record("B", Series(100, 133))), 0.0f);  // no day in common
  std::vector<Day> still = Series(1, 34);
  for (Day& day : still) day.value = 0;
  EXPECT_EQ(Checked(Record("A", Series(1, 34)), Record("B", still)), 0.0f);  // all day values equal
  EXPECT_EQ(Checked(Record("A", {}), Record("B", Series(1, 34))), 0.0f);     // no data rows
}

TEST(Correlation, AShortMarketsWindowStartsAtRowZero) {
  // All 20 rows of A take part, its oldest included; B's window is its last 34 rows.
  std::vector<Day> b = Series(1, 60);
  b[40].value = -b[40].value;  // date 41, A's oldest day
  EXPECT_LT(Checked(Record("A", Series(41, 60)), Record("B", b)), 100.0f);
  EXPECT_EQ(Checked(Record("A", Series(41, 60)), Record("B", Series(1, 60))), 100.0f);
  EXPECT_EQ(Checked(Record("A", Series(1, 20)), Record("B", Series(1, 20))), 100.0f);
}

TEST(Correlation, MatchesTheTranscriptionOnRandomPairsWithRepeatedAndMissingDates) {
  std::mt19937 random(34);
  auto series = [&random] {
    std::vector<Day> days;
    const int rows = static_cast<int>(random() % 61);
    for (int i = 0; i < rows; ++i)
      days.push_back(
          {static_cast<float>(1 + random() % 50), static_cast<float>(static_cast<int>(random() % 201) - 100) / 7});
    return days;
  };
  for (int round = 0; round < 500; ++round) {
    Checked(Record("A", series()), Record("B", series()));
    if (testing::Test::HasFailure()) FAIL() << "round " << round;
  }
}

TEST(Correlation, ThreeMarketsGiveThreePairsInListOrder) {
  ProgramState state;
  AnalData* last = nullptr;
  for (const char* name : {"P", "MY GOLD", "R"}) {
    AnalData* record = state.NewAnalRecord();
    *record = Record(name, Series(1, 40, static_cast<int>(std::strlen(name))));
    (last == nullptr ? state.HeadFile : last->next) = record;
    last = record;
  }
  CorrelateMarkets(state);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const CorelData* line = state.HeadLine; line != nullptr; line = line->next) {
    pairs.emplace_back(line->member1.str(), line->member2.str());
    EXPECT_GE(line->percent, 0.0f);
    EXPECT_LE(line->percent, 100.0f);
  }
  // The member names are whole, blanks included.
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"MY GOLD", "P"}, {"R", "P"}, {"R", "MY GOLD"}}));
  EXPECT_EQ(state.HeadLine->percent, CorrelatePair(*state.HeadFile, *state.HeadFile->next));
  EXPECT_EQ(state.CorrLine->next, nullptr);
  EXPECT_EQ(state.CorrLine, state.HeadLine->next->next);
}

TEST(Correlation, MatchesTheTranscriptionOnTheRealMarkets) {
  ASSERT_TRUE(test::RealMarketsPresent());
  test::LoadedMarkets loaded(test::MarketsDir(), test::kRealMarkets);
  ProgramState& state = loaded.state;
  ComputeIndicators(state);
  CorrelateMarkets(state);
  int pairs = 0;
  const CorelData* line = state.HeadLine;
  for (const AnalData* a = state.HeadFile; a != nullptr; a = a->next)
    for (const AnalData* b = a->next; b != nullptr; b = b->next, line = line->next, ++pairs) {
      ASSERT_NE(line, nullptr);
      const float expected = ReferenceArr(*a, *b);
      EXPECT_EQ(std::memcmp(&line->percent, &expected, sizeof expected), 0) << a->name << " " << b->name;
    }
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(pairs, 6);
  // The markets that share their last days do correlate somewhat.
  EXPECT_GT(CorrelatePair(*state.HeadFile, *state.HeadFile->next), 0.0f);
}

}  // namespace
