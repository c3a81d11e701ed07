/*
 * Drives the command that runs the neural nets through a headless main window and checks what it
 * leaves behind: two matrix columns, report files, messages, menu state and the current directory.
 * The fixture points the network and output directories at temporary ones. A test usually adds
 * records to the analysis list and writes a network file per market, then Run reports
 * preprocessing as complete and sends the command. The tests cover complete runs, a run that ends
 * at a missing network, two refused runs and one that loses a single report.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/SafeWrite.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

// The Run Neural Nets command of a headless main window over hand-built analysis records.
class NetRunTest : public test::ProgramTest {
 protected:
  NetRunTest() : cwd_(base_.path()) {
    Window();
    state_.paths.netsDir = nets_.path();
    state_.paths.outputDir = out_.path();
  }
  AnalData& Market(const std::string& name, int rows) { return nettest::AddRecord(state_, name, rows); }
  void WriteNet(const std::string& name, const NetworkValues& values) {
    test::WriteFile(nets_ / name, FormatNetworkFile(values));
  }
  // Runs the command as the menu does, after a preprocessing run.
  void Run() {
    Window().PreprocessingComplete();
    Window().Command(CM_RUNNEURALNETS);
  }
  // Records built by Market start with zero in both columns, so a nonzero cell shows that the run
  // wrote to the record.
  bool HasNeuralValues(const AnalData& market) {
    for (const auto& row : market.Market_Info)
      if (row[col::neural] != 0.0f || row[col::neural_price] != 0.0f) return true;
    return false;
  }
  // Expected of refused and broken-off runs as well as complete ones: the process is back in the
  // base directory and no wait display is left open.
  void ExpectEndedCleanly() {
    EXPECT_EQ(test::Cwd(), state_.Base_Path);
    EXPECT_EQ(platform_.waitDepth, 0);
  }

  // Members are built in declaration order, so base_ has to stand before cwd_, which takes its
  // path.
  test::TempDir base_;
  test::TempDir nets_;
  test::TempDir out_;
  test::ScopedCwd cwd_;
};

// The reference network and report of tests/fixtures/nets, computed apart from the program.
TEST_F(NetRunTest, TheReferenceNetworkGivesTheReferenceReportByteForByte) {
  state_.paths.netsDir = test::FixturesDir() + "/nets";
  AnalData& gold = Market("GOLD", 60);
  Run();
  EXPECT_EQ(test::ReadFile(out_ / "GOLD.OUT"), test::ReadFile(test::FixturesDir() + "/nets/GOLD.OUT"));
  const std::vector<std::string> prices = nettest::Lines(test::ReadFile(test::FixturesDir() + "/nets/GOLD.PRICE"));
  ASSERT_EQ(prices.size(), 40u);
  for (int r = 20; r < 60; ++r) {
    // The price file has one line for each row from 20 to 59: the row number, then the bytes of
    // the float from lowest to highest. Swapping the integer gives that order, so 1.0f, which is
    // 0x3f800000, prints as 0000803f. Comparing bits shows even a difference in the last place.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &gold.Market_Info[r][col::neural_price], sizeof bits);
    const std::uint32_t little = __builtin_bswap32(bits);
    EXPECT_EQ(prices[r - 20], std::to_string(r) + " " + FormatC("%08x", little)) << r;
  }
  // The first twenty rows get no forecast price, so they keep the zero they were built with.
  for (int r = 0; r < 20; ++r) EXPECT_EQ(gold.Market_Info[r][col::neural_price], 0.0f) << r;
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"Neural Nets Finished."});
  EXPECT_EQ(platform_.messages[0].caption, "Information");
  EXPECT_TRUE(Enabled(CM_BASICREPORT));
  EXPECT_FALSE(Enabled(CM_RUNNEURALNETS));
  EXPECT_EQ(platform_.waitShown, 1);
  ExpectEndedCleanly();
}

// The markets are taken in list order. GOLD is finished before SILVER fails and keeps its results,
// while COPPER comes later and stays untouched although its network file exists.
TEST_F(NetRunTest, AMissingNetworkFileEndsTheRunWithThatMarket) {
  WriteNet("GOLD.NET", nettest::UniformNetwork(0.0f, 1.0f, 3.0f));
  WriteNet("COPPER.NET", nettest::UniformNetwork(0.0f, 1.0f, 3.0f));
  test::WriteFile(out_ / "SILVER.OUT", "old");
  AnalData& gold = Market("GOLD", 40);
  AnalData& silver = Market("SILVER", 40);
  AnalData& copper = Market("COPPER", 40);
  Run();
  // With all weights zero the value lies midway between the output bounds: (1 + 3) / 2 = 2.
  EXPECT_EQ(gold.Market_Info[30][col::neural], 2.0f);
  EXPECT_NE(gold.Market_Info[30][col::neural_price], 0.0f);
  EXPECT_EQ(test::ReadFile(out_ / "GOLD.OUT").substr(0, 3), "ALL");
  EXPECT_FALSE(HasNeuralValues(silver));
  EXPECT_FALSE(HasNeuralValues(copper));
  EXPECT_EQ(test::ReadFile(out_ / "SILVER.OUT"), "old");
  EXPECT_FALSE(std::filesystem::exists(out_ / "COPPER.OUT"));
  EXPECT_EQ(platform_.MessageTexts(),
            std::vector<std::string>{"Could not find neural net files. SILVER.NET is not in the neural-net directory " +
                                     nets_.path() + ": Analysis > Train Neural Nets... makes it (orvant-cli train)."});
  EXPECT_EQ(platform_.messages[0].file, "SILVER.NET");
  // A broken-off run does not unlock the basic report, and the run command stays enabled so that
  // it can be repeated.
  EXPECT_FALSE(Enabled(CM_BASICREPORT));
  EXPECT_TRUE(Enabled(CM_RUNNEURALNETS));
  ExpectEndedCleanly();
}

// Run enables the command without any record in the list, so the refusal comes from the command
// itself and not from a disabled menu item.
TEST_F(NetRunTest, WithoutAnAnalysisListTheRunIsRefusedButSetsNetMarker) {
  Run();
  EXPECT_EQ(state_.NetMarker, 1);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"You must pre-process first."});
  EXPECT_EQ(platform_.messages[0].caption, std::string(kDefaultCaption));
  EXPECT_EQ(platform_.waitShown, 0);
  EXPECT_TRUE(Enabled(CM_RUNNEURALNETS));
  EXPECT_FALSE(Enabled(CM_BASICREPORT));
  ExpectEndedCleanly();
}

// Where the data directory is the output directory, a selected market file named like a report
// would be replaced by that report: the run is refused before any report is written. The markets
// are selected and loaded from their files, as the menu does it.
TEST_F(NetRunTest, AReportThatWouldReplaceASelectedMarketFileStopsTheRunBeforeAnyWrite) {
  // The added "/." makes the two paths differ as text while they name the same directory, so
  // comparing the strings would not find the clash.
  state_.paths.dataDir = out_.path() + "/.";
  WriteNet("GOLD.NET", nettest::UniformNetwork(0.5f, 0.0f, 1.0f));
  WriteNet("SILVER.NET", nettest::UniformNetwork(0.5f, 0.0f, 1.0f));
  const std::string silverBars = test::SyntheticMarket(80, 930101, 5.0);
  test::WriteFile(out_ / "GOLD.DAT", test::SyntheticMarket(80));
  test::WriteFile(out_ / "SILVER.OUT", silverBars);
  SetMarketList(state_, {"GOLD.DAT", "SILVER.OUT"});
  Window().SelectionConfirmed();
  Window().Command(CM_PREPROCESSDATA);
  // Both records are dereferenced below, so the test stops here if either file was not loaded.
  ASSERT_NE(state_.HeadFile, nullptr);
  ASSERT_NE(state_.HeadFile->next, nullptr);
  // Drops what selection and preprocessing reported, so that the message list below holds only
  // what the run says.
  platform_.messages.clear();
  Window().Command(CM_RUNNEURALNETS);
  // The clash is with the second market, yet the first one has no report or neural values either:
  // the check covers the whole list before work on any market starts.
  EXPECT_EQ(test::ReadFile(out_ / "SILVER.OUT"), silverBars);
  EXPECT_FALSE(std::filesystem::exists(out_ / "GOLD.OUT"));
  EXPECT_FALSE(HasNeuralValues(*state_.HeadFile));
  EXPECT_FALSE(HasNeuralValues(*state_.HeadFile->next));
  EXPECT_EQ(platform_.MessageTexts(),
            std::vector<std::string>{"The report of SILVER.OUT would replace the market file SILVER.OUT, which is in "
                                     "the output directory: no report was written."});
  EXPECT_FALSE(Enabled(CM_BASICREPORT));
  EXPECT_TRUE(Enabled(CM_RUNNEURALNETS));
  ExpectEndedCleanly();
}

// Refuses the first write and passes later ones on to the real operation. The counter is 0 at the
// first call, so the comparison fails and the base class is not reached; from the second call on
// it is above 0.
class FailFirstWrite : public FileOps {
 public:
  bool Write(int fd, const char* data, std::size_t size) override {
    return failed_++ > 0 && FileOps::Write(fd, data, size);
  }

 private:
  int failed_ = 0;
};

// A report that cannot be written is refused; the run goes on and ends as a complete one.
TEST_F(NetRunTest, ARefusedReportDoesNotStopTheRun) {
  WriteNet("GOLD.NET", nettest::UniformNetwork(0.5f, 0.0f, 1.0f));
  WriteNet("SILVER.NET", nettest::UniformNetwork(-0.5f, 0.0f, 1.0f));
  test::WriteFile(out_ / "GOLD.OUT", "old");
  test::WriteFile(out_ / "OTHER.OUT", "not in this run");
  AnalData& gold = Market("GOLD.DAT", 25);
  AnalData& silver = Market("SILVER", 25);
  FailFirstWrite failing;
  // The replacement is a local object, so it has to be taken out again before the test returns.
  SetFileOps(&failing);
  Run();
  SetFileOps(nullptr);
  // The refused report costs GOLD only its file: the matrix keeps the new values, and the earlier
  // report stays as it was.
  EXPECT_TRUE(HasNeuralValues(gold));
  EXPECT_TRUE(HasNeuralValues(silver));
  EXPECT_EQ(test::ReadFile(out_ / "GOLD.OUT"), "old");
  EXPECT_EQ(test::ReadFile(out_ / "SILVER.OUT").substr(0, 3), "ALL");
  EXPECT_EQ(test::ReadFile(out_ / "OTHER.OUT"), "not in this run");
  EXPECT_EQ(platform_.MessageTexts(),
            (std::vector<std::string>{"Could not write report file GOLD.OUT.", "Neural Nets Finished."}));
  EXPECT_EQ(platform_.messages[0].file, "GOLD.OUT");
  EXPECT_TRUE(Enabled(CM_BASICREPORT));
  ExpectEndedCleanly();
}

}  // namespace
