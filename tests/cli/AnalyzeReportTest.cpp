/*
 * Checks the basic report that analyze adds to the JSON and to the readable summary. The fixture
 * makes eight markets and their networks, a test runs the command with its options, and the
 * helpers pick the reports out of the parsed JSON by market name. Expected values are either
 * recomputed from the matrix in the same document or compared with a run under standard
 * parameters. The last tests cover markets that get no report or an empty one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "analysis/NetFileFormat.h"
#include "base/CNumbers.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/cli/JsonValue.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Made-up markets of 80 days each, with networks for all of them.
const char* const kMarkets[] = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH"};

// Each test gets fresh directories, but runs within one test share them, so run.json is replaced
// by each run that asks for JSON.
class AnalyzeReportTest : public ::testing::Test {
 protected:
  AnalyzeReportTest() {
    for (const char* dir : {"data", "nets", "out"}) fs::create_directory(dir_ / dir);
    int seed = 1;
    for (const char* market : kMarkets) {
      // Start price and seed both grow with the market, from 51 and 1 for AA to 58 and 8 for HH,
      // so that the markets differ and the reports get different grades.
      test::WriteFile(dir_ / "data/" + market + ".DAT", test::SyntheticMarket(80, 930101, 50.0 + seed, seed));
      WriteNetwork(market);
      ++seed;
    }
  }
  void WriteNetwork(const std::string& market) {
    // Zero weights with bounds 0 and 2 give the same neural index on each evaluated row, so
    // differences between the reports come from the market data.
    test::WriteFile(dir_ / "nets/" + market + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 0.0f, 2.0f)));
  }
  // Runs analyze on `files` with `options`; the JSON goes to run.json when `json` is set.
  int Analyze(const std::string& options, const std::vector<std::string>& files, bool json) {
    std::string command = std::string("'") + ORVANT_CLI + "' analyze --data '" + (dir_ / "data") + "' --nets '" +
                          (dir_ / "nets") + "' --out '" + (dir_ / "out") + "' " + options;
    if (json) command += " --json '" + (dir_ / "run.json") + "'";
    // File names go to the shell without quotes, so they must not contain blanks.
    for (const std::string& file : files) command += " " + file;
    return test::RunCommand(command, &out_, &err_);
  }
  // Reads the file of the latest run that wrote JSON. A parse failure is recorded and an empty
  // value returned, so the caller's own checks fail instead of reading a missing value.
  jsontest::Value Json() {
    std::optional<jsontest::Value> value = jsontest::Reader(test::ReadFile(dir_ / "run.json")).Parse();
    EXPECT_TRUE(value.has_value());
    return value.value_or(jsontest::Value{});
  }
  static std::vector<std::string> AllFiles() {
    std::vector<std::string> files;
    for (const char* market : kMarkets) files.push_back(std::string(market) + ".DAT");
    return files;
  }

  test::TempDir dir_;
  std::string out_, err_;
};

// The basic report of each market in the JSON, by market name; null for a market without one.
std::map<std::string, jsontest::Value> Reports(const jsontest::Value& json) {
  std::map<std::string, jsontest::Value> reports;
  // Keyed by market name, so the tests do not depend on the position of a market in the document.
  for (const jsontest::Value& market : json["markets"].items) reports[market["name"].text] = market["basic_report"];
  return reports;
}

// The third row of each market in the JSON.
std::map<std::string, std::string> Thirds(const jsontest::Value& json) {
  std::map<std::string, std::string> thirds;
  for (const auto& [name, report] : Reports(json)) thirds[name] = report["third"].text;
  return thirds;
}

TEST_F(AnalyzeReportTest, WritesEachMarketsReportAsTheDialogShowsItFromItsLastDay) {
  ASSERT_EQ(Analyze("", AllFiles(), true), 0) << err_;
  const jsontest::Value json = Json();
  ASSERT_EQ(json["markets"].items.size(), std::size(kMarkets));
  int sideways = 0;
  for (const jsontest::Value& market : json["markets"].items) {
    const std::string name = market["name"].text;
    const jsontest::Value& report = market["basic_report"];
    ASSERT_EQ(report.kind, jsontest::Value::Kind::Object) << name;
    // The keys are compared with their order, because the JSON lists them as the dialog shows its
    // rows.
    EXPECT_EQ(report.order,
              (std::vector<std::string>{"market", "trend", "third_label", "third", "outlook", "stop_loss"}));
    for (const std::string& key : report.order) EXPECT_EQ(report[key].kind, jsontest::Value::Kind::String) << key;
    EXPECT_EQ(report["market"].text, name);
    // The last day of the matrix: row 59 of the 80-day file's last 60 days.
    const jsontest::Value& day = market["matrix"][59];
    const double rsi = ParseDouble(day[col::rsi].text.c_str());
    // The standard sideways band lies strictly between 35 and 65: an rsi of exactly 35 is already
    // Down and exactly 65 is Up.
    const char* trend = rsi <= 35 ? "Down" : rsi >= 65 ? "Up" : "Sideways";
    EXPECT_EQ(report["trend"].text, trend) << name << " rsi " << rsi;
    // The third row changes its meaning with the trend, so label and trend have to agree.
    EXPECT_EQ(report["third_label"].text, report["trend"].text == "Sideways" ? "Market State:" : "Overall Strength:");
    // Twice high_std over 32, cut and not rounded to two decimals: a high_std of 50 gives 3.125
    // and so 3.12.
    const double stop = std::trunc(2.0 * ParseDouble(day[col::high_std].text.c_str()) / 32.0 * 100.0) / 100.0;
    // This format drops trailing zeros, so a stop of 3.5 is shown as "3.5" and not "3.50".
    EXPECT_EQ(report["stop_loss"].text, FormatC("%.10g", stop)) << name;
    EXPECT_TRUE(report["outlook"].text == "Up" || report["outlook"].text == "Down" ||
                report["outlook"].text == "Sideways");
    // The comparison adds 1 for a sideways market and 0 otherwise.
    sideways += report["trend"].text == "Sideways";
  }
  // The made-up markets give both kinds of third row.
  EXPECT_GT(sideways, 0);
  EXPECT_LT(sideways, int(std::size(kMarkets)));
}

TEST_F(AnalyzeReportTest, TheReportParametersOfTheCommandLineChangeTheGrades) {
  ASSERT_EQ(Analyze("", AllFiles(), true), 0) << err_;
  // The grades expected below follow from the prices and seeds set in the constructor; changing
  // those means choosing these markets again.
  const std::map<std::string, std::string> standard = Thirds(Json());
  EXPECT_EQ(standard.at("EE"), "Strong");
  EXPECT_EQ(standard.at("FF"), "Strong");
  EXPECT_EQ(standard.at("GG"), "Strong");

  // Twice the width of the strength band: GG is no longer Strong, and nothing else changes.
  ASSERT_EQ(Analyze("--param strstd=2", AllFiles(), true), 0) << err_;
  // Copying the standard result and changing one entry makes the comparison cover the other seven
  // markets too.
  std::map<std::string, std::string> wider = standard;
  wider["GG"] = "Moderate";
  EXPECT_EQ(Thirds(Json()), wider);

  // A band so wide that no market is Strong, and its lower bound is below every value.
  ASSERT_EQ(Analyze("--param strstd=100", AllFiles(), true), 0) << err_;
  for (const auto& [name, third] : Thirds(Json())) {
    // Only markets that were Strong are checked, since the others have no single expected value
    // here.
    if (standard.at(name) == "Strong") {
      EXPECT_EQ(third, "Moderate") << name;
    }
  }

  // A sideways band that holds every rsi: every market is Sideways.
  ASSERT_EQ(Analyze("--param sideup=101 --param sidedwn=-1", AllFiles(), true), 0) << err_;
  // Both limits have to move: with 101 and -1 an rsi between 0 and 100 is inside the band.
  for (const auto& [name, report] : Reports(Json())) EXPECT_EQ(report["trend"].text, "Sideways") << name;
}

TEST_F(AnalyzeReportTest, TheSummaryShowsEachMarketsReportInItsBlock) {
  // With this parameter GG is Moderate while EE stays Strong, so a report printed in the wrong
  // block would be noticed.
  ASSERT_EQ(Analyze("--param strstd=2", {"EE.DAT", "GG.DAT"}, false), 0) << err_;
  const std::size_t ee = out_.find("EE (EE.DAT): 60 rows");
  const std::size_t gg = out_.find("GG (GG.DAT): 60 rows");
  const std::size_t table = out_.find("Correlations");
  ASSERT_NE(ee, std::string::npos) << out_;
  ASSERT_NE(gg, std::string::npos) << out_;
  ASSERT_NE(table, std::string::npos) << out_;
  ASSERT_LT(ee, gg);
  ASSERT_LT(gg, table);
  // The block runs from the market's heading to the correlation table, which follows the last
  // market.
  const std::string ggBlock = out_.substr(gg, table - gg);
  EXPECT_NE(ggBlock.find("  Basic report\n"
                         "    Market:               GG\n"
                         "    General Trend:        Down\n"
                         "    Overall Strength:     Moderate\n"
                         "    Short-term Outlook:   "),
            std::string::npos)
      << ggBlock;
  EXPECT_NE(ggBlock.find("    Trailing Stop Loss:   "), std::string::npos) << ggBlock;
  EXPECT_NE(out_.substr(ee, gg - ee).find("    Overall Strength:     Strong\n"), std::string::npos) << out_;
}

TEST_F(AnalyzeReportTest, AMarketWhoseNetworkWasNotEvaluatedHasNoReport) {
  fs::remove(dir_ / "nets/CC.NET");
  // DD has a network of its own, but the run stops at CC, so both end up without a report while AA
  // and BB keep theirs.
  ASSERT_EQ(Analyze("", {"AA.DAT", "BB.DAT", "CC.DAT", "DD.DAT"}, true), 1) << err_;
  const jsontest::Value json = Json();
  const std::map<std::string, jsontest::Value> reports = Reports(json);
  EXPECT_EQ(reports.at("AA")["market"].text, "AA");
  EXPECT_EQ(reports.at("BB")["market"].text, "BB");
  EXPECT_TRUE(reports.at("CC").IsNull());
  EXPECT_TRUE(reports.at("DD").IsNull());
  EXPECT_NE(err_.find("Could not find neural net files."), std::string::npos) << err_;
}

TEST_F(AnalyzeReportTest, AMarketWithTooFewRowsIsRefusedWithEmptyFields) {
  // 60 lines read, of which the loader keeps only the last 10: the report day is a warm-up row.
  std::string content;
  // Dates count up from 930101 with all prices 0; together with the ten real days they make the 60
  // lines.
  for (int i = 0; i < 50; ++i) content += FormatC("%u    0    0    0    0\r\n", 930101u + unsigned(i));
  content += test::SyntheticMarket(10, 930301, 40.0, 3);
  test::WriteFile(dir_ / "data/SHORT.DAT", content);
  // The network exists, so a missing one cannot be the reason for the refusal.
  WriteNetwork("SHORT");
  ASSERT_EQ(Analyze("", {"AA.DAT", "SHORT.DAT"}, true), 1) << err_;
  const jsontest::Value json = Json();
  const std::map<std::string, jsontest::Value> reports = Reports(json);
  EXPECT_EQ(reports.at("AA")["market"].text, "AA");
  const jsontest::Value& refused = reports.at("SHORT");
  // A refused report is an object whose six fields are empty, unlike the null of a market whose
  // network was not evaluated.
  ASSERT_EQ(refused.kind, jsontest::Value::Kind::Object);
  EXPECT_EQ(refused.order.size(), 6u);
  for (const std::string& key : refused.order) EXPECT_EQ(refused[key].text, "") << key;
  std::vector<std::string> messages;
  for (const jsontest::Value& message : json["messages"].items) messages.push_back(message["text"].text);
  // The refusal has to reach the messages in the JSON as well as standard error.
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Not enough data for a report."), messages.end());
  EXPECT_NE(err_.find("Not enough data for a report.\n"), std::string::npos) << err_;

  // Without --json the summary goes to standard output and gives the refusal in place of the
  // report's rows.
  ASSERT_EQ(Analyze("", {"SHORT.DAT"}, false), 1) << err_;
  EXPECT_NE(out_.find("  Basic report: Not enough data for a report.\n"), std::string::npos) << out_;
}

}  // namespace
