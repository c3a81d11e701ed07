// The Verdict History's table: its columns are as wide as their widest cell, so that no two
// cells run together, whatever the figures.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/BacktestText.h"

namespace {

// Builds one table row from literal figures. Fields of VerdictRow without a parameter here keep
// their defaults.
VerdictRow Row(const char* label, const char* value, std::size_t days, Interval share, Interval size, Finding finding) {
  VerdictRow row;
  row.label = label;
  row.value = value;
  row.days = days;
  row.shareRising = share;
  row.meanSize = size;
  row.finding = finding;
  return row;
}

TEST(VerdictTable, ColumnsAreAsWideAsTheirWidestCell) {
  BacktestSummary summary;
  // Stands for a figure that doesn't exist: the third row passes it in all three parts of both
  // intervals, and the expected text shows a single "-" for each.
  const double none = std::nan("");
  // Each interval is given as value, low end, high end: {0.25, 0.0, 0.755} is expected as "25.0%
  // [0.0%, 75.5%]".
  summary.verdicts = {
      Row("All days", "", 123456, {1.0, 1.0, 1.0}, {123.45, 101.5, 150.25}, Finding::Base),
      Row("Short-term Outlook:", "Sideways", 7, {0.25, 0.0, 0.755}, {2.0, 1.0, 3.0}, Finding::TooFewDays),
      Row("General Trend:", "Up", 0, {none, none, none}, {none, none, none}, Finding::NotShown),
  };
  const std::vector<std::string> lines = CompactTable(summary);
  ASSERT_EQ(lines.size(), 4u);
  // "Short-term Outlook: Sideways" is the widest first cell at 28 characters, so with a gap of two
  // the Days column starts at 30, and 123456 makes that column six wide.
  EXPECT_EQ(lines[0],
            "Verdict                         Days  Close rose               Size in vol              Block  Finding");
  // The base row has neither block nor finding, and the line ends at its last filled cell without
  // trailing blanks.
  EXPECT_EQ(lines[1], "All days                      123456  100.0% [100.0%, 100.0%]  123.45 [101.50, 150.25]");
  EXPECT_EQ(lines[2],
            "Short-term Outlook: Sideways       7  25.0% [0.0%, 75.5%]      2.00 [1.00, 3.00]               "
            "not tested (too few days)");
  EXPECT_EQ(lines[3],
            "General Trend: Up                  0  -                        -                            0  "
            "no skill shown");
}

}  // namespace
