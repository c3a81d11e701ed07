/*
 * Builds market overviews from analysis records held in memory and compares their cells before and
 * after the neural nets have run, then checks the CSV text of an overview filled by hand.
 */
#include "reports/MarketOverview.h"

#include <gtest/gtest.h>

#include "base/ProgramState.h"

namespace {

// A record of `rows` days with the date and close of each.
AnalData* AddRecord(ProgramState& state, const std::string& name, int rows) {
  AnalData* record = state.NewAnalRecord();
  record->name = name;
  for (int r = 0; r < rows; ++r) {
    // Each month gets 28 days, starting at 230101: row 59 gives 230000 + 3 * 100 + 4 = 230304, the
    // 2023-03-04 expected below.
    record->Market_Info[r][col::date] = static_cast<float>(230000 + (1 + r / 28) * 100 + 1 + r % 28);
    // Prices are stored in 32nds: row 59 holds 32 * 159, shown as 159.0000.
    record->Market_Info[r][col::close] = 32.0f * static_cast<float>(100 + r);
  }
  AnalData** tail = &state.HeadFile;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = record;
  return record;
}

TEST(MarketOverview, ARefusedReportIsToldInItsRowAndTheVerdictsWaitForTheNets) {
  ProgramState state;
  AddRecord(state, "FULL", 60);
  AddRecord(state, "SHORT", 10);
  const MarketOverview before = MakeMarketOverview(state, false, 2026);
  ASSERT_EQ(before.rows.size(), 2u);
  EXPECT_EQ(before.markets, (std::vector<std::string>{"FULL", "SHORT"}));
  EXPECT_EQ(before.rows[0][1], "2023-03-04");  // the last day's, with its century
  EXPECT_EQ(before.rows[0][2], "159.0000");
  // The last column is among these, so the refusal of SHORT also waits for the nets.
  for (const auto& row : before.rows)
    for (std::size_t c = 10; c < row.size(); ++c) EXPECT_EQ(row[c], "") << c;

  const MarketOverview after = MakeMarketOverview(state, true, 2026);
  EXPECT_FALSE(after.rows[0][10].empty());  // FULL has its trend
  EXPECT_EQ(after.rows[0].back(), "");
  EXPECT_EQ(after.rows[1][10], "");
  EXPECT_EQ(after.rows[1].back(), "Not enough data for a report.");
}

TEST(MarketOverview, CsvQuotesOnlyWhatNeedsIt) {
  MarketOverview overview;
  overview.headings = {"Market", "Note"};
  overview.rows = {{"A,B", "say \"no\""}, {"C", ""}};
  // A comma or a quote puts the field in quotes, inner quotes are doubled, and an empty field
  // stays bare.
  EXPECT_EQ(MarketOverviewCsv(overview), "Market,Note\n\"A,B\",\"say \"\"no\"\"\"\nC,\n");
}

}  // namespace
