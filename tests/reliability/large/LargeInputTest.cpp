// Inputs too large for the sanitizer build: a market file of 2 GB (sparse, all NUL bytes but
// its last sixty lines) and files of a million lines. The loader reads them with flat memory
// and keeps only the last sixty lines; the daily entry rewrites a million lines keeping each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/NetTraining.h"
#include "base/ProgramState.h"
#include "marketdata/CsvImport.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "reports/Backtest.h"
#include "reports/ChartMarket.h"
#include "tests/support/TestSupport.h"

namespace {

long MaxRssKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string Bars(int count, unsigned first) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 20);
  for (int i = 0; i < count; ++i) text += std::to_string(first + static_cast<unsigned>(i)) + " 1 2 0.5 1.5\r\n";
  return text;
}

class LargeInput : public ::testing::Test {
 protected:
  LargeInput() : cwd_(base_.path()) {
    state_.Base_Path = base_.path();
    state_.paths.dataDir = base_.path();
  }
  const AnalData* Load(const std::string& name) {
    state_.Head = state_.NewFileNode();
    state_.Head->FileName = name;
    const auto start = std::chrono::steady_clock::now();
    problems_ = LoadMarketFiles(state_);
    const auto took = std::chrono::steady_clock::now() - start;
    RecordProperty("load_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    return state_.HeadFile;
  }
  void ExpectLastSixty(const AnalData* record, unsigned firstDate) {
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(DataRows(*record), 60);
    for (int row = 0; row < 60; ++row)
      EXPECT_EQ(record->Market_Info[row][col::date], static_cast<float>(firstDate + static_cast<unsigned>(row)));
    EXPECT_TRUE(problems_.empty());
  }

  test::TempDir base_;
  test::ScopedCwd cwd_;
  RecordingPlatform platform_;
  ProgramState state_;
  Problems problems_;
};

TEST_F(LargeInput, TheLoaderReadsATwoGigabyteSparseFileWithFlatMemory) {
  const std::string path = base_ / "HUGE.DAT";
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const off_t holes = off_t(2) << 30;
  ASSERT_EQ(::ftruncate(fd, holes), 0);
  const std::string tail = "\n" + Bars(60, 930101);
  ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), holes), static_cast<ssize_t>(tail.size()));
  ::close(fd);

  const long before = MaxRssKiB();
  ExpectLastSixty(Load("HUGE.DAT"), 930101);
  const long growth = MaxRssKiB() - before;
  RecordProperty("peak_rss_growth_kib", static_cast<int>(growth));
  EXPECT_LT(growth, 16 * 1024) << "KiB more at the peak";
}

TEST_F(LargeInput, TheLoaderKeepsTheLastSixtyOfAMillionLines) {
  test::WriteFile(base_ / "MILLION.DAT", Bars(1000000, 1));
  ExpectLastSixty(Load("MILLION.DAT"), 1000000 - 59);
}

TEST_F(LargeInput, TheReadersOfEveryWindowRefuseMoreThanAMillionLinesSayingWhy) {
  // The backtest, the chart and training read every line; beyond a million they refuse, each
  // with the reason rather than as a file that is not there.
  test::WriteFile(base_ / "HUGE.DAT", Bars(1000001, 1));
  const std::string why = "it has more than 1000000 lines, more than are read";
  EXPECT_EQ(WalkMarket(base_.path(), base_.path(), "HUGE.DAT", BacktestOptions{}).refusal,
            "It has more than 1000000 lines, more than are read.");
  ChartMarket chart;
  const std::optional<Problem> charted = LoadChartMarket(base_.path(), "HUGE.DAT", 2027, chart);
  ASSERT_TRUE(charted.has_value());
  EXPECT_EQ(charted->kind, ProblemKind::FileTooLarge);
  EXPECT_EQ(charted->detail, why);
  std::vector<TrainingSample> samples;
  const std::optional<Problem> trained = MarketSamples(base_ / "HUGE.DAT", samples);
  ASSERT_TRUE(trained.has_value());
  EXPECT_EQ(trained->detail, why);
}

TEST_F(LargeInput, TheDailyEntryRewritesAMillionLinesKeepingEveryOne) {
  const std::string old = Bars(1000000, 1);
  test::WriteFile(base_ / "MILLION.DAT", old);
  state_.MarketName = "MILLION.DAT";
  // A day of the calendar after the last date, 1000000 (year 101, 1 January).
  state_.NewData = std::make_unique<DataList>(DataList{1010101, 1, 2, 0.5f, 1.5f, nullptr});
  ASSERT_EQ(AddNewData(state_, platform_).outcome, AddOutcome::Appended);
  // Every line is as it was, and the new bar follows the last.
  EXPECT_EQ(test::ReadFile(base_ / "MILLION.DAT"), old + "1010101    1.000000    2.000000    0.500000    1.500000\r\n");
}

// A million CSV rows, newest first as the download sites give them: sorted, and the last sixty
// load.
TEST_F(LargeInput, TheCsvImportSortsAMillionRowsThatTheLoaderTakes) {
  std::string csv = "Date,Open,High,Low,Close\n";
  csv.reserve(40u << 20);
  for (int day = 1000000; day-- > 0;) {
    // Ten years of 336 days, each day given 300 times.
    const int year = 2000 + day / (12 * 28 * 300);
    const int within = day % (12 * 28);
    char row[48];
    std::snprintf(row, sizeof row, "%04d-%02d-%02d,1,2,0.5,1.5\n", year, 1 + within / 28, 1 + within % 28);
    csv += row;
  }
  const CsvImportResult result = ConvertCsv(csv, "large.csv");
  ASSERT_TRUE(result.ok()) << ProblemText(*result.read.refusal);
  EXPECT_EQ(result.bars, 12u * 28u * 10u);  // the dates repeat; the last row of each is kept
  test::WriteFile(base_ / "CSV.DAT", result.content);
  const AnalData* record = Load("CSV.DAT");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(DataRows(*record), 60);
  EXPECT_EQ(record->Market_Info[59][col::date], static_cast<float>(result.lastDate));
  for (int row = 1; row < 60; ++row)
    EXPECT_LT(record->Market_Info[row - 1][col::date], record->Market_Info[row][col::date]);
}

}  // namespace
