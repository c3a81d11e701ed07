// The tips of the pictures: the century of a date by the one rule of the program (FullYear) at the
// edges of that rule, and prices in the market file's unit.
#include <gtest/gtest.h>

#include "base/ProgramState.h"
#include "base/Records.h"
#include "reports/PictureTips.h"

namespace {

TEST(PictureTips, DatesTakeTheirCenturyFromTheCurrentYear) {
  const struct {
    float date;
    int currentYear;
    const char* shown;
  } cases[] = {
      {270101.0f, 2027, "2027-01-01"},  // the current year's two digits: this century
      {280101.0f, 2027, "1928-01-01"},  // one above: the century before
      {500101.0f, 2027, "1950-01-01"}, {681231.0f, 2027, "1968-12-31"}, {690101.0f, 2027, "1969-01-01"},
      {991231.0f, 2027, "1999-12-31"}, {101.0f, 2027, "2000-01-01"},    {500101.0f, 2051, "2050-01-01"},
      {991231.0f, 2099, "2099-12-31"},
  };
  ProgramState state;
  AnalData& record = *state.NewAnalRecord();
  MarketGraphOptions options;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    record.Market_Info[0][col::date] = c.date;
    record.Market_Info[0][col::pdi] = 0.5f;
    EXPECT_EQ(MarketGraphTip(record, 0, options, c.currentYear).substr(0, 10), c.shown);
    EXPECT_EQ(DirectionalBarTip(record, 0, c.currentYear), std::string(c.shown) + "\nPDI 0.5");
  }
}

// The matrix keeps prices in thirty-seconds; the tip shows them, and the moving averages, as the
// market file writes the prices and the report file prints the averages. An oscillator is shown
// as it is.
TEST(PictureTips, PricesAreInTheFilesUnit) {
  ProgramState state;
  AnalData& record = *state.NewAnalRecord();
  float* day = record.Market_Info[0];
  day[col::date] = 251225.0f;
  day[col::open] = 2147.9f * 32, day[col::high] = 2203.3f * 32, day[col::low] = 2137.7f * 32;
  day[col::close] = 2197.9f * 32;
  day[col::ma18] = 2131.425f * 32;
  day[col::rsi] = 61.25f;
  MarketGraphOptions options;
  options.ticked[IndexOf(Series::Ma18)] = true;
  options.ticked[IndexOf(Series::Rsi)] = true;
  EXPECT_EQ(MarketGraphTip(record, 0, options, 2026),
            "2025-12-25\nOpen 2147.9  High 2203.3  Low 2137.7  Close 2197.9\nRSI 61.25\n18 MA 2131.43");
}

}  // namespace
