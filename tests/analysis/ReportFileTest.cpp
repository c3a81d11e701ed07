/*
 * Checks the text of a market's report and how it is put on disk. ReportFileContent turns a
 * market's rows into text, and WriteFile stores that text as NAME.OUT in the output directory for
 * the market that CurrFile points to. The fixture keeps the current directory and the output
 * directory apart, so a report in the wrong place is noticed. The failure tests require the old
 * file to stay whole, one problem to be returned and the current directory to be the base again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/ReportFile.h"
#include "base/Paths.h"
#include "base/SafeWrite.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using nettest::Lines;

// base_ is declared before cwd_ because the constructor enters it. Members are destroyed in
// reverse order, so cwd_ goes before the directories it was set on.
class ReportFileTest : public ::testing::Test {
 protected:
  ReportFileTest() : cwd_(base_.path()) {
    // The constructor body runs after cwd_ has moved into base_, so Base_Path is the temporary
    // directory as the program itself reads it.
    state_.Base_Path = CurrentDirectory();
    state_.paths.outputDir = out_.path();
  }
  // WriteFile is given the state and no market, so the new record has to become CurrFile here.
  // Calling this again adds another record and moves CurrFile on to it.
  AnalData& Market(const std::string& name, int rows) {
    state_.CurrFile = &nettest::AddRecord(state_, name, rows);
    return *state_.CurrFile;
  }

  test::TempDir base_;
  test::TempDir out_;
  test::ScopedCwd cwd_;
  ProgramState state_;
};

// With 19 rows, row 18 is the last and the one row printed, so the whole file is four lines.
TEST_F(ReportFileTest, WritesTheHeadingsAndTheWorkedExampleLineByteForByte) {
  AnalData& market = Market("GOLD", 19);
  float* row = market.Market_Info[18];
  // The three moving averages are stored 32 times larger than they print: 12000 / 32 = 375, 11968
  // / 32 = 374 and 11936 / 32 = 373. The other columns print as stored.
  const float values[] = {930115, 0.3125f, 0.1875f, 25, 62.5f, -48, 55, 40, 12000, 11968, 11936, 0.42f};
  const int columns[] = {col::date, col::ave_pdi, col::ave_ndi, col::adx, col::k_pct, col::momentum,
                         col::rsi,  col::pct_r,   col::ma4,     col::ma9, col::ma18,  col::neural};
  for (int i = 0; i < 12; ++i) row[columns[i]] = values[i];
  EXPECT_EQ(ReportFileContent(market),
            "ALL CALCULATED VALUES ARE CONSIDERED UNITLESS AND FOR COMPARISON ONLY.\r\n"
            "\r\n"
            "DATE       AVE PDI    AVE NDI      ADX %        K %      MOMENTUM      RSI %       %R          "
            "MA 4         MA 9          MA 18      NEURAL INDEX\r\n"
            "930115   0.312500   0.187500   25.000000   62.500000   -48.000000   55.000000   40.000000   "
            "375.000000   374.000000   373.000000   0.420000\r\n");
  // 145 is the length of the column line alone, without its CR LF.
  EXPECT_EQ(std::string(kReportHeading).size(), 145u);
}

// Rows 0 to 17 are not printed, so 60 rows leave 42 lines for rows 18 to 59.
TEST_F(ReportFileTest, SixtyRowsGiveThreeHeadingLinesAndFortyTwoRowLines) {
  const std::string content = ReportFileContent(Market("GOLD", 60));
  const std::vector<std::string> lines = Lines(content);
  ASSERT_EQ(lines.size(), 45u);
  for (int i = 3; i < 45; ++i) EXPECT_EQ(lines[i].substr(0, 7), std::to_string(930101 + 15 + i) + " ") << i;
  // Every line ends with CR LF, and there is no other line feed.
  std::size_t crlf = 0;
  for (std::size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", at + 2)) ++crlf;
  EXPECT_EQ(crlf, 45u);
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 45);
  // Eighteen rows end just before the first printed one, which leaves the headings alone.
  EXPECT_EQ(Lines(ReportFileContent(Market("SHORT", 18))).size(), 3u);
}

TEST_F(ReportFileTest, ReplacesNameDotOutInTheOutputDirectoryAndReturnsToTheBase) {
  test::WriteFile(out_ / "GOLD.OUT", "old");
  AnalData& market = Market("GOLD", 30);
  EXPECT_TRUE(WriteFile(state_).empty());
  EXPECT_EQ(test::ReadFile(out_ / "GOLD.OUT"), ReportFileContent(market));
  EXPECT_EQ(state_.Temp_File, "GOLD.OUT");
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
  // A single entry means that the old report was replaced and no temporary file stayed beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.path()), {}), 1);
}

// A write that fails part-way (a full disk) leaves the old report whole.
class FailingWrite : public FileOps {
 public:
  bool Write(int, const char*, std::size_t) override { return false; }
};

TEST_F(ReportFileTest, ARefusedReportLeavesTheOldFileAndNamesTheFile) {
  test::WriteFile(out_ / "GOLD.OUT", "old report");
  Market("GOLD", 30);
  FailingWrite failing;
  // The replacement is global and held by pointer, so it is taken back right after the call,
  // before failing goes out of scope and before other files are written.
  SetFileOps(&failing);
  const Problems problems = WriteFile(state_);
  SetFileOps(nullptr);
  EXPECT_EQ(test::ReadFile(out_ / "GOLD.OUT"), "old report");
  EXPECT_EQ(ProblemTexts(problems), std::vector<std::string>{"Could not write report file GOLD.OUT."});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "GOLD.OUT");
  // The text already holds GOLD.OUT, so a caller must not put the file name in front of it again.
  EXPECT_TRUE(TextNamesFile(problems[0]));
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.path()), {}), 1);
}

// Without its output directory a report would land in whatever directory is current.
TEST_F(ReportFileTest, NoOutputDirectoryIsRefusedAndNothingIsWrittenElsewhere) {
  test::WriteFile(out_ / "plain", "a file");
  // Four ways to have no output directory: no path at all, a missing directory, a regular file,
  // and a path that leads through a regular file.
  for (const std::string& output : {std::string(), out_ / "gone", out_ / "plain", out_ / "plain/sub"}) {
    state_.paths.outputDir = output;
    Market("SILVER", 25);
    EXPECT_EQ(ProblemTexts(WriteFile(state_)), std::vector<std::string>{"Could not write report file SILVER.OUT."})
        << output;
    EXPECT_EQ(test::Cwd(), state_.Base_Path);
  }
  // The current directory is base_, so a SILVER.OUT written without entering the output directory
  // would show up here.
  EXPECT_TRUE(std::filesystem::is_empty(base_.path()));
  EXPECT_EQ(test::ReadFile(out_ / "plain"), "a file");
}

}  // namespace
