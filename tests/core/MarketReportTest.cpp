// The network's figures of the workspace's report: the days the network was trained on, from the
// record beside it, and its error against "no change" on the days training kept aside.
#include "core/MarketReport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/NetTraining.h"
#include "analysis/TrainingRange.h"
#include "base/CNumbers.h"
#include "base/CalendarDate.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Row(const ReportSection& section, const std::string& label) {
  for (const auto& [name, value] : section.rows)
    if (name == label) return value;
  return "(no row " + label + ")";
}

TEST(MarketReport, TheNetworksFiguresAreTheTrainersAndItsRangeTheRecordsDays) {
  ASSERT_TRUE(test::RealMarketsPresent());
  test::TempDir nets;
  TrainingOptions options;
  options.epochs = 5;
  const MarketTraining trained = TrainMarket(test::MarketsDir(), nets.path(), "SILVER.DAT", options);
  ASSERT_TRUE(trained.ok) << trained.message;
  const NetworkQuestion question{"SILVER.DAT", test::MarketsDir() + "/SILVER.DAT", nets / "SILVER.NET", "SILVER.NET"};

  const ReportSection figures = JudgeMarketNetwork(question, 2027);
  const TrainingRangeRead record = ReadTrainingRange(nets / "SILVER.NET");
  ASSERT_EQ(record.state, TrainingRangeRead::State::Read);
  EXPECT_EQ(Row(figures, "Trained on:"),
            CalendarDate(record.range.firstDate, 2027) + " to " + CalendarDate(record.range.lastDate, 2027));
  // The same test days and errors as training reported for the network it wrote.
  EXPECT_EQ(Row(figures, "Test days:"), std::to_string(trained.figures.split.test));
  EXPECT_EQ(Row(figures, "Error of the network:"), FormatC("%.6g", trained.figures.rmseNetwork));
  EXPECT_EQ(Row(figures, "Error of \"no change\":"), FormatC("%.6g", trained.figures.rmseNaive));

  fs::remove(TrainingRangePath(nets / "SILVER.NET"));
  EXPECT_EQ(Row(JudgeMarketNetwork(question, 2027), "Trained on:"), "no record of the days (an older network)");

  fs::remove(nets / "SILVER.NET");
  const ReportSection none = JudgeMarketNetwork(question, 2027);
  EXPECT_TRUE(none.rows.empty());
  ASSERT_EQ(none.lines.size(), 1u);
  EXPECT_NE(none.lines[0].find("No network SILVER.NET"), std::string::npos);
}

}  // namespace
