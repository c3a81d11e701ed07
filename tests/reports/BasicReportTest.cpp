#include <gtest/gtest.h>

#include "reports/BasicReport.h"
#include "tests/reports/ReportFixture.h"

namespace {

constexpr int kRows = 19;  // the fewest rows with an indicator row: the report day is row 18

class BasicReportTest : public ::testing::Test {
 protected:
  BasicReportTest() : gold_(test::AddRecord(state_, "GOLD", kRows)) { state_.NetMarker = 1; }

  void Day(int column, float value) { test::SetDay(gold_, kRows, column, value); }
  BasicReport Report(const char* marketName = "GOLD.DAT") { return MakeBasicReport(state_, marketName); }

  ProgramState state_;
  AnalData& gold_;
};

struct TrendCase {
  float rsi, k_pct, pct_r;
  const char* trend;
  const char* thirdLabel;
  const char* third;  // null: the strength grade, not checked here
};

TEST_F(BasicReportTest, GradesTheTrendAndTheMarketStateAtTheStartParameters) {
  const TrendCase cases[] = {
      {50, 80, 10, "Sideways", "Market State:", "Overbought"},
      {50, 20, 90, "Sideways", "Market State:", "Oversold"},
      {50, 80, 50, "Sideways", "Market State:", "Neutral"},
      {50, 70, 10, "Sideways", "Market State:", "Neutral"},  // k_pct on the upper limit is not above it
      {50, 20, 70, "Sideways", "Market State:", "Neutral"},  // pct_r on the upper limit is not above it
      {35.5f, 80, 10, "Sideways", "Market State:", "Overbought"},
      {65, 80, 10, "Up", "Overall Strength:", nullptr},
      {35, 20, 90, "Down", "Overall Strength:", nullptr},
      {70, 80, 10, "Up", "Overall Strength:", nullptr},
      {64.99f, 80, 10, "Sideways", "Market State:", "Overbought"},
      {-5, 50, 50, "Down", "Overall Strength:", nullptr},
  };
  for (const TrendCase& c : cases) {
    Day(col::rsi, c.rsi);
    Day(col::k_pct, c.k_pct);
    Day(col::pct_r, c.pct_r);
    const BasicReport report = Report();
    SCOPED_TRACE(testing::Message() << "rsi " << c.rsi << " k_pct " << c.k_pct << " pct_r " << c.pct_r);
    EXPECT_TRUE(report.refusals.empty());
    EXPECT_EQ(report.market, "GOLD");
    EXPECT_EQ(report.trend, c.trend);
    EXPECT_EQ(report.thirdLabel, c.thirdLabel);
    if (c.third != nullptr)
      EXPECT_EQ(report.third, c.third);
    else
      EXPECT_TRUE(report.third == "Strong" || report.third == "Moderate" || report.third == "Weak") << report.third;
  }
}

TEST_F(BasicReportTest, AnUpTrendShowsTheStrengthGradeOfAdxAloneAndNotTheMarketState) {
  Day(col::rsi, 70);
  Day(col::k_pct, 80);  // would be Overbought
  Day(col::pct_r, 10);
  Day(col::adx, 40);  // the only non-zero adx: far above the mean of the 19 rows
  EXPECT_EQ(Report().third, "Strong");
  Day(col::adx, 0);  // the mean and the deviation are 0: 0 is on the lower bound
  EXPECT_EQ(Report().third, "Weak");
}

TEST_F(BasicReportTest, ANegativeAdxIsGradedByItsAbsoluteValue) {
  Day(col::rsi, 70);
  test::SetColumn(gold_, col::adx, 0, {10});
  Day(col::adx, -40);
  // |adx| sums to 50 over 19 rows: mean 2.63, deviation 9.4; 40 is Strong, -40 would be Weak.
  EXPECT_EQ(Report().third, "Strong");
}

TEST(BasicReportBounds, AValueOnTheUpperStrengthBoundIsModerateAndOnTheLowerWeak) {
  struct Case {
    std::initializer_list<float> adx;  // rows 18 onwards; the last is the report day
    std::int16_t strstd;
    const char* grade;
  };
  // Rows 0 to 17 stay 0. {4, 13, 4}: mean 1, deviation 3. {77 x4, 83}: mean 17, deviation 33.
  // {19, 1}: mean 1, with a zero-width band 1 lies on both bounds.
  const Case cases[] = {
      {{4, 13, 4}, 1, "Moderate"},
      {{4, 13, -4}, 1, "Moderate"},
      {{4, 13, 5}, 1, "Strong"},
      {{77, 77, 77, 77, 83}, 2, "Moderate"},
      {{77, 77, 77, 77, 84}, 2, "Strong"},
      {{19, 1}, 0, "Weak"},
      {{18, 2}, 0, "Strong"},
      {{20, 0}, 0, "Weak"},
      {{4, 13, 2}, 1, "Moderate"},
      {{4, 13, 0}, 1, "Moderate"},  // the lower bound is below 0
  };
  for (const Case& c : cases) {
    ProgramState state;
    state.NetMarker = 1;
    state.limits.strstd = c.strstd;
    const int rows = 18 + int(c.adx.size());
    AnalData& record = test::AddRecord(state, "GOLD", rows);
    test::SetColumn(record, col::adx, 18, c.adx);
    test::SetDay(record, rows, col::rsi, 80);
    SCOPED_TRACE(testing::Message() << "last adx " << record.Market_Info[rows - 1][col::adx] << " strstd " << c.strstd);
    EXPECT_EQ(MakeBasicReport(state, "GOLD.DAT").third, c.grade);
  }
}

TEST(BasicReportBounds, TheOutlookIsSidewaysOnItsBoundsAndUpOrDownBeyondThem) {
  struct Case {
    std::initializer_list<float> ma4;  // rows 18 onwards; the last is the report day
    std::int16_t ststd;
    const char* outlook;
  };
  const Case cases[] = {
      {{4, 13, 4}, 1, "Sideways"},  // on mean + deviation (1 + 3)
      {{4, 13, 5}, 1, "Up"},
      {{19, 1}, 0, "Sideways"},  // on both bounds of a zero-width band
      {{18, 2}, 0, "Up"},
      {{20, 0}, 0, "Down"},
      {{100, 100, 100, 100, 0}, 1, "Sideways"},  // the zero warm-up rows widen the band below 0
  };
  for (const Case& c : cases) {
    ProgramState state;
    state.NetMarker = 1;
    state.limits.ststd = c.ststd;
    const int rows = 18 + int(c.ma4.size());
    AnalData& record = test::AddRecord(state, "GOLD", rows);
    test::SetColumn(record, col::ma4, 18, c.ma4);
    SCOPED_TRACE(testing::Message() << "last ma4 " << record.Market_Info[rows - 1][col::ma4] << " ststd " << c.ststd);
    EXPECT_EQ(MakeBasicReport(state, "GOLD.DAT").outlook, c.outlook);
  }
  // A full matrix: 18 zero rows and 41 of 100 give mean 68.5 and deviation 46.7; 10 is below.
  ProgramState state;
  state.NetMarker = 1;
  AnalData& record = test::AddRecord(state, "GOLD", 60);
  for (int row = 18; row < 59; ++row) record.Market_Info[row][col::ma4] = 100;
  record.Market_Info[59][col::ma4] = 10;
  EXPECT_EQ(MakeBasicReport(state, "GOLD.DAT").outlook, "Down");
  record.Market_Info[59][col::ma4] = 25;
  EXPECT_EQ(MakeBasicReport(state, "GOLD.DAT").outlook, "Sideways");
}

TEST_F(BasicReportTest, TheStopLossIsCutToTwoDecimalsInPriceUnits) {
  struct Case {
    std::int16_t stopstd;
    float high_std;
    const char* text;
  };
  const Case cases[] = {
      {2, 200, "12.5"}, {1, 123.45f, "3.85"}, {1, 128, "4"},        {0, 500, "0"},
      {3, 1, "0.09"},   {-1, 200, "-6.25"},   {2, 3.1999f, "0.19"},
  };
  for (const Case& c : cases) {
    state_.limits.stopstd = c.stopstd;
    Day(col::high_std, c.high_std);
    EXPECT_EQ(Report().stopLoss, c.text) << "stopstd " << c.stopstd << " high_std " << c.high_std;
  }
}

TEST_F(BasicReportTest, FindsTheFirstRecordNamedLikeTheFileUpToItsFirstPoint) {
  AnalData& goldx = test::AddRecord(state_, "GOLDX", kRows);
  AnalData& second = test::AddRecord(state_, "GOLD", kRows);  // a GOLD.TXT beside GOLD.DAT
  EXPECT_EQ(Report("GOLDX.DAT").record, &goldx);
  EXPECT_EQ(Report("GOLDX.DAT").market, "GOLDX");
  EXPECT_EQ(Report("GOLD.DAT").record, &gold_);
  EXPECT_EQ(Report("GOLD.TXT").record, &gold_);
  EXPECT_EQ(Report("GOLD").record, &gold_);
  EXPECT_NE(Report("GOLD.DAT").record, &second);

  // GOLDX first in the list: GOLD still reports on GOLD.
  ProgramState state;
  state.NetMarker = 1;
  test::AddRecord(state, "GOLDX", kRows);
  AnalData& gold = test::AddRecord(state, "GOLD", kRows);
  EXPECT_EQ(MakeBasicReport(state, "GOLD.DAT").record, &gold);
  EXPECT_EQ(MakeBasicReport(state, "GOLD.DAT").market, "GOLD");
}

TEST_F(BasicReportTest, RefusesInItsOrderAndFillsNothing) {
  struct Expect {
    std::vector<std::string> refusals;
  };
  auto expectRefused = [](const BasicReport& report, std::vector<std::string> refusals) {
    EXPECT_EQ(report.refusals, refusals);
    for (const std::string* field :
         {&report.market, &report.trend, &report.thirdLabel, &report.third, &report.outlook, &report.stopLoss})
      EXPECT_EQ(*field, "");
  };
  // A blanked name finds no market.
  expectRefused(Report("        "), {"You must select a market first."});
  expectRefused(Report("SILVER.DAT"), {"You must select a market first."});
  EXPECT_EQ(Report("SILVER.DAT").record, nullptr);

  state_.NetMarker = 0;
  expectRefused(Report(), {"You must run neural nets first."});

  ProgramState empty;
  empty.NetMarker = 1;
  expectRefused(MakeBasicReport(empty, "GOLD.DAT"), {"You must pre-process first.", "You must select a market first."});
}

TEST(BasicReportShortData, RefusesAReportDayAmongTheWarmUpRows) {
  for (int rows : {0, 1, 2, 17, 18}) {
    ProgramState state;
    state.NetMarker = 1;
    AnalData& record = test::AddRecord(state, "GOLD", rows);
    if (rows > 0) test::SetDay(record, rows, col::rsi, 80);
    const BasicReport report = MakeBasicReport(state, "GOLD.DAT");
    EXPECT_EQ(report.refusals, std::vector<std::string>{"Not enough data for a report."}) << rows;
    EXPECT_EQ(report.record, &record);
    EXPECT_EQ(report.market + report.trend + report.thirdLabel + report.third + report.outlook + report.stopLoss, "");
  }
}

TEST(BasicReportFullMatrix, ReportsOnRow59WhenAllSixtyRowsHoldData) {
  ProgramState state;
  state.NetMarker = 1;
  AnalData& record = test::AddRecord(state, "GOLD", 60);
  record.Market_Info[59][col::rsi] = 80;
  record.Market_Info[59][col::high_std] = 64;
  record.Market_Info[58][col::high_std] = 6400;
  const BasicReport report = MakeBasicReport(state, "GOLD.DAT");
  EXPECT_EQ(report.trend, "Up");
  EXPECT_EQ(report.stopLoss, "4");
}

}  // namespace
