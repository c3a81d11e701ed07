// The workspace's market list: its rows from the files' ends, its sort, filter, type-ahead and
// ticks, and its verdict columns from the analysis list.
#include "core/MarketList.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Indicators.h"
#include "base/ProgramState.h"
#include "platform/DirList.h"
#include "reports/MarketOverview.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixed, so that the expected dates do not depend on the day of the run. With it the two-digit
// year in 930301 reads as 1993.
constexpr int kYear = 2027;

int Column(MarketColumn column) { return static_cast<int>(column); }

// A list over market files whose last closes are given (each file: 59 steady bars, then the
// last close), plus a file of plain text.
class MarketListTest : public ::testing::Test {
 protected:
  // The first 59 dates are consecutive numbers, 930101 to 930159, and not calendar days. They stay
  // below the final 930301, the only date the rows show.
  void Write(const std::string& file, double previous, double last) {
    std::string content;
    for (int i = 0; i < 59; ++i) content += FormatLine(930101 + i, previous);
    content += FormatLine(930301, last);
    test::WriteFile(dir_ / file, content);
  }
  // One bar: the date and four prices, all equal to the close, ended by CR LF.
  static std::string FormatLine(unsigned date, double close) {
    return std::to_string(date) + " " + std::to_string(close) + " " + std::to_string(close) + " " +
           std::to_string(close) + " " + std::to_string(close) + "\r\n";
  }
  void Fill() {
    const std::vector<std::string> files = ListFiles(dir_.path());
    // The range from 0 to files.size() reads the whole listing in one batch.
    list_.Add(ReadMarketRows(dir_.path(), files, 0, files.size(), kYear));
  }
  // The files in the order shown, after filter and sort, so tests can compare both at once.
  std::vector<std::string> Shown() const {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < list_.VisibleCount(); ++i) files.push_back(list_.Visible(i).file);
    return files;
  }
  test::TempDir dir_;
  MarketList list_;
};

TEST_F(MarketListTest, RowsHoldTheLastDateCloseAndChangeAndLeaveOutFilesWithoutBars) {
  Write("gold.DAT", 100, 102);
  Write("CORN.DAT", 40, 39);
  // No line of this text is a bar, so the file gets no row.
  test::WriteFile(dir_ / "README.txt", "Markets of the club\n");
  Fill();
  ASSERT_EQ(Shown(), (std::vector<std::string>{"CORN.DAT", "gold.DAT"}));
  const MarketRow& corn = list_.Visible(0);
  EXPECT_EQ(corn.market, "CORN");
  EXPECT_EQ(corn.cells[Column(MarketColumn::LastDate)], "1993-03-01");
  EXPECT_EQ(corn.cells[Column(MarketColumn::Close)], "39.0000");
  // The change is in percent of the previous close: (39 - 40) / 40 = -2.5 %. For gold it is (102 -
  // 100) / 100 = +2 %.
  EXPECT_EQ(corn.cells[Column(MarketColumn::Change)], "-2.50");
  EXPECT_EQ(list_.Visible(1).cells[Column(MarketColumn::Change)], "+2.00");
  // The verdict columns stay blank until an analysis is shown.
  EXPECT_TRUE(corn.cells[Column(MarketColumn::Trend)].empty());
}

TEST_F(MarketListTest, SortsByAnyColumnWithBlanksLastAndTiesInDirectoryOrder) {
  Write("A.DAT", 10, 30);                                  // +200 %
  Write("B.DAT", 10, 5);                                   // -50 %
  Write("C.DAT", 10, 30);                                  // +200 %
  test::WriteFile(dir_ / "D.DAT", FormatLine(930101, 7));  // one bar: no change
  Fill();
  struct Case {
    MarketColumn column;
    bool ascending;
    std::vector<std::string> order;
  };
  // D.DAT has no change and comes last in both directions. A.DAT and C.DAT tie and keep their
  // order even when the sort is descending.
  const Case cases[] = {
      {MarketColumn::Change, true, {"B.DAT", "A.DAT", "C.DAT", "D.DAT"}},
      {MarketColumn::Change, false, {"A.DAT", "C.DAT", "B.DAT", "D.DAT"}},
      {MarketColumn::Close, true, {"B.DAT", "D.DAT", "A.DAT", "C.DAT"}},
      {MarketColumn::Market, false, {"D.DAT", "C.DAT", "B.DAT", "A.DAT"}},
      {MarketColumn::Trend, true, {"A.DAT", "B.DAT", "C.DAT", "D.DAT"}},
  };
  for (const Case& c : cases) {
    // The same list is sorted again and again, so ties must go back to directory order and not to
    // the order before. The Trend case proves it: all its cells are blank, and the sort before it
    // left D, C, B, A.
    list_.SortBy(c.column, c.ascending);
    EXPECT_EQ(Shown(), c.order) << Column(c.column) << " " << c.ascending;
  }
}

TEST_F(MarketListTest, FilterTypeAheadAndTicks) {
  // In directory order the rows are CORN 0, GOLD 1, SILK 2 and SILVER 3; the indices below refer
  // to these.
  for (const char* file : {"SILVER.DAT", "GOLD.DAT", "SILK.DAT", "CORN.DAT"}) Write(file, 1, 1);
  Fill();
  // The filter matches inside the name and ignores case.
  list_.SetFilter("il");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"SILK.DAT", "SILVER.DAT"}));
  // A row hidden by the filter can still be ticked, and TickVisible adds to the ticks without
  // clearing it.
  list_.SetTicked("CORN.DAT", true);
  list_.TickVisible();
  EXPECT_EQ(list_.TickedFiles(), (std::vector<std::string>{"CORN.DAT", "SILK.DAT", "SILVER.DAT"}));

  list_.SetFilter("");
  // The search includes the starting row: from 0 it meets SILK at 2, and from 3 it stays on
  // SILVER.
  EXPECT_EQ(list_.FindPrefix("si", 0), 2);
  EXPECT_EQ(list_.FindPrefix("si", 3), 3);
  EXPECT_EQ(list_.FindPrefix("SILV", 0), 3);
  EXPECT_EQ(list_.FindPrefix("g", 2), 1);  // wraps round
  EXPECT_EQ(list_.FindPrefix("x", 0), -1);

  list_.UntickAll();
  EXPECT_TRUE(list_.TickedFiles().empty());
  list_.TickAll();
  EXPECT_EQ(list_.TickedFiles().size(), 4u);
  // A tick of a file that is not a row stays, but is not part of the selection.
  list_.SetTicks({"GONE.DAT", "GOLD.DAT"});
  EXPECT_EQ(list_.Ticks(), (std::vector<std::string>{"GOLD.DAT", "GONE.DAT"}));
  EXPECT_EQ(list_.TickedFiles(), (std::vector<std::string>{"GOLD.DAT"}));
}

TEST_F(MarketListTest, TicksFollowTheProgramsMarketList) {
  for (const char* file : {"A.DAT", "B.DAT", "C.DAT"}) Write(file, 1, 1);
  Fill();
  // Everything is ticked first, so following the market list has to take the tick off B.DAT as
  // well as keep the other two.
  list_.TickAll();
  ProgramState state;
  SetMarketList(state, {"C.DAT", "A.DAT"});
  list_.FollowMarketList(state);  // Done
  EXPECT_EQ(list_.TickedFiles(), (std::vector<std::string>{"A.DAT", "C.DAT"}));
  CleanUpMarketList(state);
  list_.FollowMarketList(state);  // Cancel empties the market list
  EXPECT_TRUE(list_.Ticks().empty());
}

TEST(MarketListReal, RowsEqualTheOverviewForTheColumnsBothHold) {
  // Without the real market files this test fails; it is not skipped.
  ASSERT_TRUE(test::RealMarketsPresent());
  const std::string dir = test::MarketsDir();
  MarketList list;
  const std::vector<std::string> files = ListFiles(dir);
  list.Add(ReadMarketRows(dir, files, 0, files.size(), kYear));
  ASSERT_EQ(list.Size(), test::kRealMarkets.size());  // the licence and provenance texts are no markets

  ProgramState state;
  state.paths.dataDir = dir;
  SetMarketList(state, test::kRealMarkets);
  test::ScopedCwd cwd(test::Cwd());
  ASSERT_TRUE(LoadMarketsWithIndicators(state).empty());
  list.ShowAnalysis(state, true, kYear);
  const MarketOverview overview = MakeMarketOverview(state, true, kYear);

  // Pairs each list column with its heading in the overview. Change is not compared.
  const std::pair<MarketColumn, std::string> shared[] = {
      {MarketColumn::LastDate, "Last Date"}, {MarketColumn::Close, "Close"},
      {MarketColumn::Trend, "Trend"},        {MarketColumn::Outlook, "Outlook"},
      {MarketColumn::StopLoss, "Stop Loss"}, {MarketColumn::NeuralPrice, "Neural Price"},
  };
  // With equal counts, and each overview row found below, no row of the list is left over.
  ASSERT_EQ(overview.rows.size(), list.Size());
  for (std::size_t r = 0; r < overview.rows.size(); ++r) {
    // The two tables may differ in order, so rows are matched by name; the overview leaves out the
    // extension. The result is checked before the cast, which would turn -1 into a huge index.
    const int at = list.VisibleIndexOf(overview.markets[r] + ".DAT");
    ASSERT_GE(at, 0) << overview.markets[r];
    const MarketRow& row = list.Visible(static_cast<std::size_t>(at));
    for (const auto& [column, heading] : shared) {
      const std::size_t c =
          std::find(overview.headings.begin(), overview.headings.end(), heading) - overview.headings.begin();
      // A heading that is not found gives an index equal to the size, which must not be used on
      // the row.
      ASSERT_LT(c, overview.headings.size()) << heading;
      EXPECT_EQ(row.cells[Column(column)], overview.rows[r][c]) << overview.markets[r] << " " << heading;
    }
    // Without this, two blank tables would count as equal.
    EXPECT_FALSE(row.cells[Column(MarketColumn::Trend)].empty()) << overview.markets[r];
  }
  list.ClearAnalysis();
  EXPECT_TRUE(list.Visible(0).cells[Column(MarketColumn::Trend)].empty());
}

}  // namespace
