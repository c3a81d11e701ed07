/*
 * Runs analyze on four real markets with networks whose answer is known in advance, then checks
 * the neural columns of the JSON and the report files. Each market gets a different constant, so a
 * value written to the wrong market would be noticed. The other tests leave out some or all
 * networks and check where the run stops.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "base/CNumbers.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The position in this list is the k that fixes a market's network, and WriteNetworks(n) serves
// the first n names, so the order matters.
const char* const kMarkets[] = {"CRUDE", "DJIA", "SILVER", "USDJPY"};

// The analysis matrix of market `name` in the JSON that analyze writes, row by row.
std::vector<std::vector<double>> JsonMatrix(const std::string& json, const std::string& name) {
  std::vector<std::vector<double>> rows;
  std::size_t at = json.find("\"name\": \"" + name + "\"");
  if (at == std::string::npos) return rows;
  // Searching from the market's name onwards finds that market's own matrix, since the name comes
  // before the matrix in the document.
  at = json.find("\"matrix\": [", at);
  if (at == std::string::npos) return rows;
  at += std::string("\"matrix\": [").size();
  // Between rows the search skips the comma and meets the next "["; after the last row it meets
  // the outer "]" and the loop ends.
  while ((at = json.find_first_of("[]", at)) != std::string::npos && json[at] == '[') {
    const std::size_t end = json.find(']', at);
    std::vector<double> row;
    for (const char* p = json.c_str() + at + 1; p < json.c_str() + end;) {
      const char* stop = nullptr;
      row.push_back(ParseDouble(p, &stop));
      // After the last number of a row this steps past the "]", which ends the inner loop.
      p = stop + 1;  // past the comma
    }
    rows.push_back(std::move(row));
    at = end + 1;
  }
  return rows;
}

class AnalyzeNetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The markets come from the test data, so their absence fails the test here and not later with
    // a misleading message.
    ASSERT_TRUE(test::RealMarketsPresent());
    fs::create_directory(dir_ / "nets");
    fs::create_directory(dir_ / "out");
  }
  // Market k gets a network of zero weights with output bounds k and k + 2: its neural index
  // is k + 1 on every evaluated row.
  void WriteNetworks(int count) {
    for (int k = 0; k < count; ++k) {
      const float low = static_cast<float>(k);
      // The value expected later is the middle of the bounds: for k = 2 they are 2 and 4, giving
      // 3.
      test::WriteFile(dir_ / "nets/" + kMarkets[k] + ".NET",
                      FormatNetworkFile(nettest::UniformNetwork(0.0f, low, low + 2.0f)));
    }
  }
  int Analyze(std::string* err) {
    std::string command = std::string(ORVANT_CLI) + " analyze --data '" + test::MarketsDir() + "' --nets '" +
                          (dir_ / "nets") + "' --out '" + (dir_ / "out") + "' --json '" + (dir_ / "run.json") + "'";
    // The markets are passed in list order, which is also the order in which their networks are
    // needed.
    for (const char* market : kMarkets) command += std::string(" ") + market + ".DAT";
    return test::RunCommand(command, nullptr, err);
  }

  test::TempDir dir_;
};

TEST_F(AnalyzeNetsTest, WritesAReportPerMarketAndTheNeuralColumns) {
  WriteNetworks(4);
  std::string err;
  ASSERT_EQ(Analyze(&err), 0) << err;
  EXPECT_NE(err.find("Neural Nets Finished."), std::string::npos) << err;
  const std::string json = test::ReadFile(dir_ / "run.json");
  for (int k = 0; k < 4; ++k) {
    const std::string market = kMarkets[k];
    const std::vector<std::vector<double>> matrix = JsonMatrix(json, market);
    ASSERT_EQ(matrix.size(), 61u) << market;
    // Unused rows at the end of the 61 have date 0, so the count stops at the first of them.
    int rows = 0;
    while (rows < 61 && matrix[rows][col::date] != 0) ++rows;
    ASSERT_GE(rows, 20) << market;
    for (int r = 0; r < rows; ++r) {
      // The index starts at row 18, and rows before that stay 0; the price column starts two rows
      // later.
      EXPECT_EQ(matrix[r][col::neural], r >= 18 ? k + 1.0 : 0.0) << market << " row " << r;
      EXPECT_EQ(matrix[r][col::neural_price] != 0, r >= 20) << market << " row " << r;
    }
    const std::vector<std::string> report = nettest::Lines(test::ReadFile(dir_ / "out/" + market + ".OUT"));
    // Three heading lines, then one line per evaluated row: 60 filled rows give 3 + 42 = 45 lines.
    ASSERT_EQ(report.size(), static_cast<std::size_t>(3 + rows - 18)) << market;
    EXPECT_EQ(report[0], "ALL CALCULATED VALUES ARE CONSIDERED UNITLESS AND FOR COMPARISON ONLY.");
    // The neural index is the last column, so the tail of each line is compared, for example "
    // 1.000000" for the first market.
    const std::string neural = FormatC("   %f", k + 1.0);
    for (std::size_t i = 3; i < report.size(); ++i)
      EXPECT_EQ(report[i].substr(report[i].size() - neural.size()), neural) << market;
  }
}

TEST_F(AnalyzeNetsTest, WithoutNetworkFilesExitsWith1AndWritesNoReport) {
  std::string err;
  EXPECT_EQ(Analyze(&err), 1);
  EXPECT_NE(err.find("Could not find neural net files."), std::string::npos) << err;
  EXPECT_EQ(err.find("Neural Nets Finished."), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

TEST_F(AnalyzeNetsTest, StopsAtTheFirstMissingNetworkFile) {
  WriteNetworks(2);  // CRUDE and DJIA; SILVER has none
  std::string err;
  // The status is 1 although two reports were written; the finished ones are kept.
  EXPECT_EQ(Analyze(&err), 1);
  EXPECT_TRUE(fs::exists(dir_ / "out/CRUDE.OUT"));
  EXPECT_TRUE(fs::exists(dir_ / "out/DJIA.OUT"));
  EXPECT_FALSE(fs::exists(dir_ / "out/SILVER.OUT"));
  const std::vector<std::vector<double>> silver = JsonMatrix(test::ReadFile(dir_ / "run.json"), "SILVER");
  // The market without a network still appears with its full matrix, only its neural column stays
  // 0.
  ASSERT_EQ(silver.size(), 61u);
  for (const auto& row : silver) EXPECT_EQ(row[col::neural], 0.0);
}

}  // namespace
