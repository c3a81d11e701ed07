/*
 * Tests the analyze command from its arguments to its reports and JSON. Some tests run orvant-cli
 * as a process and look at exit status, output streams and files; others run an AnalysisRoad
 * directly, so that the JSON can be compared with the values in memory. A Workspace supplies
 * separate directories for data, networks and reports, and needs its networks written before the
 * run. Status 0 means that all went well, 1 that something was refused on the way, and 2 that the
 * arguments were wrong and nothing was done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/NetFileFormat.h"
#include "app/cli/AnalysisRoad.h"
#include "app/cli/JsonText.h"
#include "app/cli/RoadOutput.h"
#include "base/CNumbers.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/cli/JsonValue.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using test::kRealMarkets;

// Single quotes carry blanks and other special characters through the shell unchanged. The text
// itself must hold no single quote, as that would end the quoting.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A network file for a market, with inputs bounds wide enough for any indicator.
void WriteNetwork(const std::string& path) {
  NetworkValues values = nettest::WideNetwork();
  // The output weights repeat as -0.1, 0 and 0.1, and the loop includes kNetHidden, so kNetHidden
  // + 1 of them are set.
  for (int k = 0; k <= kNetHidden; ++k) values.output[k] = 0.1f * static_cast<float>(k % 3 - 1);
  test::WriteFile(path, FormatNetworkFile(values));
}

// The three directories of a run; the data directory holds the real markets or test files.
struct Workspace {
  // base is not handed to the command as a directory of its own; tests keep the JSON file there,
  // or run from it, so that out holds reports alone.
  test::TempDir data, nets, out, base;

  void Networks(const std::vector<std::string>& files) {
    // The network's name is the market file's up to its first dot: "MY SILVER.DAT" needs "MY
    // SILVER.NET".
    for (const std::string& file : files) WriteNetwork(nets / (file.substr(0, file.find('.')) + ".NET"));
  }
  // The data directory is a parameter because the real markets lie outside the workspace. The text
  // starts with a blank so that it can follow the command name directly.
  std::string Options(const std::string& dataDir) const {
    return " --data " + Quoted(dataDir) + " --nets " + Quoted(nets.path()) + " --out " + Quoted(out.path());
  }
  // Gives the same directories as Options, for a run inside the test process.
  RoadOptions Road(const std::string& dataDir, const std::vector<std::string>& files) const {
    RoadOptions options;
    options.dataDir = dataDir, options.netsDir = nets.path(), options.outDir = out.path();
    options.files = files;
    return options;
  }
};

// Splits at line feeds and drops whatever follows the last one, so a message shows up here only
// once its line is ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A text that cannot be parsed marks the test as failed and gives an empty value, so the caller
// carries on. EXPECT is needed because ASSERT cannot be used in a function that returns a value.
jsontest::Value ParseJson(const std::string& text) {
  std::optional<jsontest::Value> value = jsontest::Reader(text).Parse();
  EXPECT_TRUE(value.has_value()) << text.substr(0, 200);
  return value.value_or(jsontest::Value{});
}

// Comparing bytes tells 0.0 from -0.0 and accepts a NaN with the same bits; == does neither.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Works from the digits as they stand in the document, so it checks the printed text and not a
// number the JSON reader has already converted.
float ReadBack(const jsontest::Value& number) { return static_cast<float>(ParseDouble(number.text.c_str())); }

// Every value of the document equals what the road holds, bit for bit.
void ExpectDocumentHoldsTheRoad(const jsontest::Value& doc, const AnalysisRoad& road) {
  const std::vector<RoadMessage>& shown = road.Told();
  ASSERT_EQ(doc["messages"].items.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const jsontest::Value& message = doc["messages"][i];
    EXPECT_EQ(message.order, (std::vector<std::string>{"text", "file"}));
    EXPECT_EQ(message["text"].text, shown[i].text);
    EXPECT_EQ(message["file"].IsNull(), shown[i].file.empty());
    EXPECT_EQ(message["file"].text, shown[i].file);
  }
  EXPECT_EQ(doc.order, (std::vector<std::string>{"messages", "markets", "correlations"}));
  const ProgramState& state = road.State();
  std::size_t index = 0;
  // Names and matrices are in the records, file names in a second list. The two are walked in
  // step, so they must have the same order and length.
  const FileList* node = state.Head;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next, node = node->next, ++index) {
    const jsontest::Value& market = doc["markets"][index];
    EXPECT_EQ(market["name"].text, record->name);
    EXPECT_EQ(market["file"].text, node->FileName);
    EXPECT_EQ(market["rows"].text, std::to_string(DataRows(*record)));
    EXPECT_TRUE(market["basic_report"].IsNull() || market["basic_report"].kind == jsontest::Value::Kind::Object);
    const jsontest::Value& matrix = market["matrix"];
    // The size is written out as 61 by 23 although the loops use the constants, so a changed
    // constant cannot quietly change the document's shape.
    ASSERT_EQ(matrix.items.size(), 61u);
    for (int r = 0; r < kMatrixRows; ++r) {
      ASSERT_EQ(matrix[r].items.size(), 23u);
      // ASSERT leaves the function at the first difference; a wrong number format would otherwise
      // report up to 61 * 23 = 1403 failures for each market.
      for (int c = 0; c < kMatrixCols; ++c)
        ASSERT_TRUE(SameFloat(ReadBack(matrix[r][c]), record->Market_Info[r][c]))
            << record->name << " row " << r << " column " << c << ": " << matrix[r][c].text;
    }
  }
  // After the walk index is the number of records, so a market too many in the document is caught
  // as well.
  EXPECT_EQ(doc["markets"].items.size(), index);
  index = 0;
  for (const CorelData* line = state.HeadLine; line != nullptr; line = line->next, ++index) {
    const jsontest::Value& pair = doc["correlations"][index];
    EXPECT_EQ(pair["member1"].text, line->member1.str());
    EXPECT_EQ(pair["member2"].text, line->member2.str());
    EXPECT_TRUE(SameFloat(ReadBack(pair["arr"]), line->percent)) << pair["arr"].text;
  }
  EXPECT_EQ(doc["correlations"].items.size(), index);
}

TEST(Analyze, RunsTheWholeRoadOnTheRealMarkets) {
  ASSERT_TRUE(test::RealMarketsPresent());
  const std::string markets = test::MarketsDir();
  Workspace ws;
  ws.Networks(kRealMarkets);
  std::string files;
  for (const std::string& file : kRealMarkets) files += " " + file;
  const std::string json = ws.base / "run.json";
  std::string out, err;
  ASSERT_EQ(
      test::RunCommand(std::string(ORVANT_CLI) + " analyze" + ws.Options(markets) + " --json " + Quoted(json) + files,
                       &out, &err),
      0)
      << err;
  // With --json the result goes to the file, so standard output stays empty and the messages go to
  // standard error.
  EXPECT_EQ(out, "");
  const std::vector<std::string> messages = {"Pre-processing complete.", "Correlation complete.",
                                             "Neural Nets Finished."};
  EXPECT_EQ(Lines(err), messages);

  const jsontest::Value doc = ParseJson(test::ReadFile(json));
  ASSERT_EQ(doc["markets"].items.size(), kRealMarkets.size());
  for (std::size_t i = 0; i < kRealMarkets.size(); ++i) {
    EXPECT_EQ(doc["markets"][i]["file"].text, kRealMarkets[i]);
    EXPECT_EQ(doc["markets"][i]["rows"].text, "60");
    EXPECT_TRUE(fs::exists(ws.out / (kRealMarkets[i].substr(0, kRealMarkets[i].find('.')) + ".OUT")));
  }
  const std::size_t k = kRealMarkets.size();
  // Each pair of markets is correlated once: four markets give 4 * 3 / 2 = 6 lines.
  EXPECT_EQ(doc["correlations"].items.size(), k * (k - 1) / 2);
  std::vector<std::string> shown;
  for (const jsontest::Value& m : doc["messages"].items) shown.push_back(m["text"].text);
  EXPECT_EQ(shown, messages);

  // The same document for a standard JSON reader, when one is at hand.
  if (test::RunCommand("python3 -c 'pass'") == 0) {
    // The script leaves with 3 when the count of pairs is wrong, and Python itself fails on a
    // document it cannot parse. The 6 is fixed, so it has to change with the list of real markets.
    EXPECT_EQ(test::RunCommand("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                               "sys.exit(0 if len(d[\"correlations\"]) == 6 else 3)' " +
                               Quoted(json)),
              0);
  }
}

TEST(Analyze, JsonReadsBackIntoExactlyTheMatrixFloats) {
  Workspace ws;
  // One name has a blank in it, which has to survive from the file name to the document.
  const std::vector<std::string> files = {"GOLD.DAT", "MY SILVER.DAT", "COPPER.DAT"};
  for (std::size_t i = 0; i < files.size(); ++i)
    test::WriteFile(ws.data / files[i], test::SyntheticMarket(75, 930101, 50.0 + 40.0 * i, static_cast<int>(i) + 3));
  ws.Networks(files);
  AnalysisRoad road(ws.Road(ws.data.path(), files), false);
  road.Run();
  EXPECT_EQ(road.ExitStatus(), 0);
  ASSERT_NE(road.State().HeadFile, nullptr);
  EXPECT_NE(road.State().HeadFile->Market_Info[30][col::neural], 0.0f);  // the nets ran
  // The JSON is built in memory from the same road it is compared with, so a difference can come
  // only from writing or reading the numbers.
  ExpectDocumentHoldsTheRoad(ParseJson(RoadJson(road)), road);

  ASSERT_TRUE(test::RealMarketsPresent());
  Workspace real;
  real.Networks(kRealMarkets);
  AnalysisRoad realRoad(real.Road(test::MarketsDir(), kRealMarkets), false);
  // Real prices fill the matrices with values that the made-up markets do not have.
  realRoad.Run();
  ExpectDocumentHoldsTheRoad(ParseJson(RoadJson(realRoad)), realRoad);
}

TEST(Analyze, RefusalsAreReportedInOrderAndGiveExitStatusOne) {
  Workspace ws;
  test::WriteFile(ws.data / "GOLD.DAT", test::SyntheticMarket(70));
  test::WriteFile(ws.data / "SHORT.DAT", test::SyntheticMarket(30));
  ws.Networks({"GOLD.DAT"});
  fs::create_directory(ws.out / "GOLD.OUT");  // the report cannot replace a directory
  const std::string json = ws.base / "run.json";
  std::string out, err;
  EXPECT_EQ(test::RunCommand(std::string(ORVANT_CLI) + " analyze" + ws.Options(ws.data.path()) + " --json " +
                                 Quoted(json) + " MISSING.DAT GOLD.DAT SHORT.DAT",
                             &out, &err),
            1);
  // Each problem names its file, once; the messages about no file are their text alone.
  EXPECT_EQ(Lines(err),
            (std::vector<std::string>{
                "MISSING.DAT: File name not found.",
                "SHORT.DAT: Insufficient data in file. SHORT.DAT has 30 lines; PreProcess Data needs at least 48",
                "Pre-processing complete.", "Could not write report file GOLD.OUT.", "Neural Nets Finished."}));
  const std::string document = test::ReadFile(json);
  // These two look at the raw text, because the parsed document would hide a change in spacing and
  // would not show how null is written.
  EXPECT_NE(document.find(R"({"text": "File name not found.", "file": "MISSING.DAT"})"), std::string::npos);
  EXPECT_NE(document.find(R"({"text": "Pre-processing complete.", "file": null})"), std::string::npos);
  const jsontest::Value doc = ParseJson(document);
  ASSERT_EQ(doc["markets"].items.size(), 1u);
  EXPECT_EQ(doc["markets"][0]["name"].text, "GOLD");
  EXPECT_TRUE(doc["correlations"].items.empty());
  // An empty file name here stands for null in the document.
  const std::pair<std::string, std::string> messages[] = {
      {"File name not found.", "MISSING.DAT"},
      {"Insufficient data in file. SHORT.DAT has 30 lines; PreProcess Data needs at least 48", "SHORT.DAT"},
      {"Pre-processing complete.", ""},
      {"Could not write report file GOLD.OUT.", "GOLD.OUT"},
      {"Neural Nets Finished.", ""}};
  ASSERT_EQ(doc["messages"].items.size(), std::size(messages));
  for (std::size_t i = 0; i < std::size(messages); ++i) {
    EXPECT_EQ(doc["messages"][i]["text"].text, messages[i].first) << i;
    EXPECT_EQ(doc["messages"][i]["file"].text, messages[i].second) << i;
    EXPECT_EQ(doc["messages"][i]["file"].IsNull(), messages[i].second.empty()) << i;
  }

  // No market loaded: Run Neural Nets refuses; the document is still written.
  EXPECT_EQ(test::RunCommand(std::string(ORVANT_CLI) + " analyze" + ws.Options(ws.data.path()) + " --json " +
                                 Quoted(json) + " SHORT.DAT",
                             &out, &err),
            1);
  EXPECT_EQ(Lines(err),
            (std::vector<std::string>{
                "SHORT.DAT: Insufficient data in file. SHORT.DAT has 30 lines; PreProcess Data needs at least 48",
                "Pre-processing complete.", "You must pre-process first."}));
  // The second run writes to the same run.json, so an empty list also shows that the earlier
  // document with GOLD was replaced.
  EXPECT_TRUE(ParseJson(test::ReadFile(json))["markets"].items.empty());
}

TEST(Analyze, UsageErrorsComputeAndWriteNothing) {
  Workspace ws;
  test::WriteFile(ws.data / "GOLD.DAT", test::SyntheticMarket(70));
  const std::string json = ws.base / "run.json";
  const std::string good = ws.Options(ws.data.path());
  const std::string nets = " --nets " + Quoted(ws.nets.path()), outDir = " --out " + Quoted(ws.out.path());
  // The sideup cases lie just outside or beyond the range of a 16-bit signed number, -32768 to
  // 32767, or are not whole numbers at all. The others break one rule each: a directory, an
  // option, a repeated FILE, a FILE with a path in it, an unknown name.
  const std::string cases[] = {
      "",
      good,                         // no FILE
      nets + outDir + " GOLD.DAT",  // no --data
      " --data " + Quoted(ws.data / "nowhere") + nets + outDir + " GOLD.DAT",
      " --data " + Quoted(ws.data / "GOLD.DAT") + nets + outDir + " GOLD.DAT",  // not a directory
      good + " --nets",                                                         // an option without its value
      good + " --frobnicate GOLD.DAT",
      good + " GOLD.DAT GOLD.DAT",
      good + " sub/GOLD.DAT",
      good + " --param sideup=40000 GOLD.DAT",
      good + " --param sideup=-32769 GOLD.DAT",
      good + " --param sideup=1.5 GOLD.DAT",
      good + " --param sideup= GOLD.DAT",
      good + " --param sideup GOLD.DAT",
      good + " --param colour=3 GOLD.DAT",
  };
  for (const std::string& args : cases) {
    std::string out, err;
    // The case's arguments come last, so that the bare --nets really ends the command line with no
    // word after it to take as its value.
    EXPECT_EQ(test::RunCommand(std::string(ORVANT_CLI) + " analyze --json " + Quoted(json) + args, &out, &err), 2)
        << args;
    EXPECT_NE(err.find("usage: orvant-cli analyze"), std::string::npos) << args;
    EXPECT_EQ(out, "") << args;
    // The arguments are judged before any work starts, so even the JSON file, whose path was good,
    // must not appear.
    EXPECT_FALSE(fs::exists(json)) << args;
    EXPECT_TRUE(fs::is_empty(ws.out.path())) << args;
  }
  // An unknown parameter is told with the names there are.
  std::string err;
  test::RunCommand(std::string(ORVANT_CLI) + " analyze" + good + " --param colour=3 GOLD.DAT", nullptr, &err);
  EXPECT_NE(err.find("unknown report parameter in --param colour=3 (known: sideup, sidedwn, neutup, neutdn, strstd, "
                     "ststd, stopstd)\n"),
            std::string::npos)
      << err;
}

// Two files of one market name, and a market file that its own or another's report would replace.
TEST(Analyze, MarketsThatWouldShareAReportAreUsageErrors) {
  // A report is named after the market, the part before the dot. ALPHA.DAT and ALPHA.OLD would
  // both write ALPHA.OUT, and BETA.OUT would be overwritten by its own report when both
  // directories are the same.
  Workspace ws;
  for (const char* file : {"ALPHA.DAT", "ALPHA.OLD", "BETA.OUT", "BETA.DAT"})
    test::WriteFile(ws.data / file, test::SyntheticMarket(70));
  // The second case spells the output directory with "/." at the end, so comparing the two paths
  // as text would not find them equal.
  const struct {
    std::string args, error;
  } cases[] = {
      {ws.Options(ws.data.path()) + " ALPHA.DAT ALPHA.OLD",
       "orvant-cli analyze: FILE ALPHA.DAT and FILE ALPHA.OLD are both the market ALPHA\n"},
      {" --data " + Quoted(ws.data.path()) + " --nets " + Quoted(ws.nets.path()) + " --out " +
           Quoted(ws.data.path() + "/.") + " BETA.OUT",
       "orvant-cli analyze: the report file of BETA.OUT would replace the market file BETA.OUT (--data and --out "
       "are the same directory)\n"},
  };
  for (const auto& c : cases) {
    const std::string before = test::ReadFile(ws.data / "BETA.OUT");
    std::string err;
    EXPECT_EQ(test::RunCommand(std::string(ORVANT_CLI) + " analyze" + c.args, nullptr, &err), 2) << c.args;
    // Just the first line is compared, as more text may follow it. Without a line feed npos + 1
    // wraps to 0, which gives an empty string and a failed comparison.
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.error);
    EXPECT_EQ(test::ReadFile(ws.data / "BETA.OUT"), before);
    EXPECT_TRUE(fs::is_empty(ws.out.path()));
  }
  // In another output directory the same files are two markets.
  EXPECT_EQ(test::RunCommand(std::string(ORVANT_CLI) + " analyze" + ws.Options(ws.data.path()) + " BETA.OUT ALPHA.OLD"),
            1);  // no networks: refused later, but analysed
}

TEST(Analyze, HelpExplainsTheCommand) {
  std::string out;
  // Help that was asked for goes to standard output with status 0, unlike the usage text after an
  // error, which goes to standard error with status 2.
  EXPECT_EQ(test::RunCommand(std::string(ORVANT_CLI) + " analyze --help", &out), 0);
  for (const char* part : {"usage: orvant-cli analyze", "--data DIR", "--nets DIR", "--out DIR", "--json FILE",
                           "--param NAME=VALUE", "stopstd", "Exit status"})
    EXPECT_NE(out.find(part), std::string::npos) << part;
}

TEST(Analyze, ParametersAreSetByNameAndTheLastOneCounts) {
  Workspace ws;
  // Uses both forms, an option with its value after a blank and after an equals sign. The "--"
  // ends the options, so -ODD.DAT is taken as a file despite its dash.
  const RoadParse parse =
      ParseRoadArgs({"--data", ws.data.path(), "--nets=" + ws.nets.path(), "--out", ws.out.path(), "--param",
                     "sideup=-5", "--param=stopstd=32767", "--param", "sideup=+12", "--", "-ODD.DAT"});
  ASSERT_EQ(parse.outcome, RoadParse::Outcome::Run) << parse.error;
  EXPECT_EQ(parse.options.files, std::vector<std::string>{"-ODD.DAT"});
  AnalysisRoad road(parse.options, false);
  road.Run();
  // sideup was given as -5 and then as +12, so 12 stands; a plus sign is allowed. 32767 below is
  // the highest value accepted.
  EXPECT_EQ(road.State().limits.sideup, 12);
  EXPECT_EQ(road.State().limits.stopstd, 32767);
  EXPECT_EQ(road.State().limits.neutup, 70);  // untouched
  // The file does not exist, so no market is loaded and the networks are refused, but the
  // parameters have been set all the same.
  EXPECT_EQ(road.Messages(), (std::vector<std::string>{"File name not found.", "Pre-processing complete.",
                                                       "You must pre-process first."}));
  EXPECT_EQ(road.ExitStatus(), 1);
}

TEST(Analyze, RelativePathsAreTakenFromTheWorkingDirectory) {
  Workspace ws;
  fs::create_directories(ws.base / "data");
  test::WriteFile(ws.base / "data/GOLD.DAT", test::SyntheticMarket(70, 930101, 80.0, 2));
  test::WriteFile(ws.base / "data/SILVER.DAT", test::SyntheticMarket(70, 930101, 20.0, 4));
  ws.Networks({"GOLD.DAT", "SILVER.DAT"});
  std::string out, err;
  // The shell changes directory first, so "data" and "run.json" are relative to base while the
  // other two paths are absolute.
  const std::string command = "cd " + Quoted(ws.base.path()) + " && " + ORVANT_CLI + " analyze --data data --nets " +
                              Quoted(ws.nets.path()) + " --out " + Quoted(ws.out.path());
  ASSERT_EQ(test::RunCommand(command + " --json run.json GOLD.DAT SILVER.DAT", &out, &err), 0) << err;
  // Finding the document under base shows that its relative path still meant the starting
  // directory when it was written.
  EXPECT_EQ(ParseJson(test::ReadFile(ws.base / "run.json"))["correlations"].items.size(), 1u);

  // Without --json: the readable summary.
  ASSERT_EQ(test::RunCommand(command + " GOLD.DAT SILVER.DAT", &out, &err), 0) << err;
  // Seventy lines go in and 60 rows are kept. The last day is that of the final line, 930101 + 69
  // = 930170, so it is the newest days that stay.
  EXPECT_NE(out.find("GOLD (GOLD.DAT): 60 rows, last day 930170\n  close "), std::string::npos) << out;
  EXPECT_NE(out.find("SILVER (SILVER.DAT): 60 rows"), std::string::npos) << out;
  // A pair is listed with the later market first: SILVER, then GOLD.
  EXPECT_NE(out.find("Correlations (percent, 100 x r squared):\n  SILVER  GOLD  "), std::string::npos) << out;
}

TEST(Analyze, JsonTextsAreEscapedAndNonFiniteNumbersAreNull) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(JsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");    // valid UTF-8 stays
  EXPECT_EQ(JsonString("\xe9t\xc3"), "\"\\u00e9t\\u00c3\"");  // stray bytes as code points
  EXPECT_EQ(JsonFloat(37.5f), "37.5");
  // Nine significant digits are enough to bring any float back exactly, which the bit comparisons
  // above depend on. Trailing zeros are dropped, so 37.5 stays short.
  EXPECT_EQ(JsonFloat(0.1f), "0.100000001");
  // JSON has no notation for infinity or NaN, so null takes their place and the document stays
  // readable.
  EXPECT_EQ(JsonFloat(std::numeric_limits<float>::infinity()), "null");
  EXPECT_EQ(JsonFloat(std::numeric_limits<float>::quiet_NaN()), "null");
  // This is the smallest normal float with a minus sign. Its text needs an exponent, which must
  // still be a valid JSON number.
  EXPECT_TRUE(jsontest::Reader(std::string("[") + JsonFloat(-1.17549435e-38f) + "]").Parse().has_value());
}

}  // namespace
