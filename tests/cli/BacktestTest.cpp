// orvant-cli backtest: the day-by-day verdicts are those of analyze on the cut files, and the
// command's options, outputs and exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/NetFileFormat.h"
#include "analysis/NetTraining.h"
#include "analysis/TrainingRange.h"
#include "app/cli/AnalysisRoad.h"
#include "app/cli/JsonText.h"
#include "app/cli/RoadReports.h"
#include "base/CNumbers.h"
#include "reports/Backtest.h"
#include "tests/cli/JsonValue.h"
#include "tests/support/TestSupport.h"

namespace {

// Wraps a path in single quotes for the shell without escaping, so the text must hold no single
// quote itself.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A network with one input whose bounds are equal, so that the evaluation raises them.
NetworkValues TestNetwork() {
  NetworkValues values;
  for (int i = 0; i < kNetInputs; ++i) values.inputMin[i] = -100, values.inputMax[i] = 100;
  values.inputMin[0] = values.inputMax[0] = 0.5f;
  values.outputMin = -40, values.outputMax = 40;
  for (int k = 0; k < kNetHidden; ++k)
    for (int i = 0; i <= kNetInputs; ++i) values.hidden[k][i] = 0.3f * static_cast<float>((k + 2 * i) % 7 - 3);
  for (int k = 0; k <= kNetHidden; ++k) values.output[k] = 0.4f * static_cast<float>(k % 5 - 2);
  return values;
}

void WriteNetwork(const std::string& path, const NetworkValues& values = TestNetwork()) {
  test::WriteFile(path, FormatNetworkFile(values));
}

// The file's text up to and including its line feed number `lines`.
std::string Cut(const std::string& text, std::size_t lines) {
  // The text must hold at least `lines` line feeds: a failed find returns npos, and adding 1 wraps
  // that to 0, which starts again at the beginning. Zero lines give an empty text.
  std::size_t end = 0;
  for (std::size_t n = 0; n < lines; ++n) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// The close of line `line` of MarketText as the loader stores it, in thirty-seconds.
double CloseOf(int line);
float ReadClose(int line) { return static_cast<float>(ParseDouble(FormatC("%f", CloseOf(line)).c_str()) * 32.0); }

// Compares the bits, not the values: 0 and -0 differ, and a NaN equals one of the same bits, which
// == would deny.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// For a few dozen days spread over the file, and the last few, analyze on the file cut right
// after the day gives the same basic report, close and neural price as the walk.
void ExpectWalkIsAnalyzeOnCutFiles(const std::string& file) {
  // A failed ASSERT leaves only this function, so the calling test still goes on to its next file.
  const std::string markets = test::MarketsDir();
  test::TempDir nets, cut, out;
  const std::string name = file.substr(0, file.find('.'));
  WriteNetwork(nets / (name + ".NET"));
  const BacktestMarket market = WalkMarket(markets, nets.path(), file, BacktestOptions{});
  ASSERT_EQ(market.refusal, "");
  const std::string text = test::ReadFile(markets + "/" + file);
  // Every line of the real files is accepted: the first day tested is line 60.
  ASSERT_GT(market.days.size(), 100u);
  // With more than 100 days the step below is at least 3, so the loop advances, and size() - 3
  // can't wrap. For 101 days the step is 3 and picks 0, 3, up to 99; the last three days are then
  // added, and a day picked twice is merely compared twice.
  std::vector<std::size_t> days;
  for (std::size_t d = 0; d < market.days.size(); d += market.days.size() / 30) days.push_back(d);
  for (std::size_t d = market.days.size() - 3; d < market.days.size(); ++d) days.push_back(d);
  for (const std::size_t d : days) {
    const BacktestDay& day = market.days[d];
    // Day 0 is the last row of the first full window, so day d ends at line kMaxDataRows + d. The
    // same path is rewritten for each day, which keeps the file name, and with it the market and
    // network names, unchanged.
    test::WriteFile(cut / file, Cut(text, kMaxDataRows + d));
    RoadOptions options;
    options.dataDir = cut.path(), options.netsDir = nets.path(), options.outDir = out.path();
    options.files = {file};
    AnalysisRoad road(options, false);
    road.Run();
    // The exact list also shows that the road reported nothing else, and it is checked before the
    // record and the output are read.
    ASSERT_EQ(road.Messages(), (std::vector<std::string>{"Pre-processing complete.", "Neural Nets Finished."}));
    const AnalData& record = *road.State().HeadFile;
    // The last row of the table is the newest day only when the table is full, which the next
    // check requires.
    const float* last = record.Market_Info[kMaxDataRows - 1];
    ASSERT_EQ(DataRows(record), kMaxDataRows);
    EXPECT_EQ(day.date, last[col::date]) << file << " day " << d;
    EXPECT_TRUE(SameFloat(day.close, last[col::close])) << file << " day " << d;
    EXPECT_TRUE(SameFloat(day.neuralPrice, last[col::neural_price])) << file << " day " << d;
    // Comparing the JSON text covers all the report's fields that are printed, without naming them
    // here.
    EXPECT_EQ(BasicReportJson(day.report), road.Outputs()[0].basicReportJson) << file << " day " << d;
  }
}

TEST(Backtest, EachDayIsWhatAnalyzeComputesOnTheFileCutAfterIt) {
  // Without the real market files the test fails; it isn't skipped.
  ASSERT_TRUE(test::RealMarketsPresent());
  ExpectWalkIsAnalyzeOnCutFiles("SILVER.DAT");
  ExpectWalkIsAnalyzeOnCutFiles("USDJPY.DAT");
}

// A wave of height 10 and about 44 lines' length on a slowly rising base, so the market both
// climbs and falls. For the line numbers used here it stays above 40, which keeps the lows and
// opens derived from it positive.
double CloseOf(int line) { return 50.0 + 10.0 * std::sin(line / 7.0) + line * 0.01; }

// The training-range record of the network at `netPath`, as the trainer would have written it for
// `market` from its samples.
TrainingRange RecordOf(const std::string& netPath, const std::string& market) {
  std::vector<TrainingSample> samples;
  EXPECT_FALSE(MarketSamples(test::MarketsDir() + "/" + market, samples));
  const SampleSplit split = SplitSamples(samples.size());
  TrainingRange range;
  range.network = market.substr(0, market.find('.')) + ".NET";
  range.market = market;
  range.firstDate = samples.front().date;
  range.lastDate = samples[split.train + split.validation - 1].date;
  range.lastTargetDate = samples[split.train + split.validation - 1].targetDate;
  range.networkChecksum = NetworkChecksum(test::ReadFile(netPath));
  return range;
}

TEST(Backtest, TheHeldOutDaysComeAfterTheLastDayTheNetworkSaw) {
  ASSERT_TRUE(test::RealMarketsPresent());
  test::TempDir nets;
  WriteNetwork(nets / "CRUDE.NET");
  const TrainingRange range = RecordOf(nets / "CRUDE.NET", "CRUDE.DAT");
  test::WriteFile(TrainingRangePath(nets / "CRUDE.NET"), FormatTrainingRange(range));
  BacktestOptions options;
  options.heldOut = true;
  const BacktestMarket market = WalkMarket(test::MarketsDir(), nets.path(), "CRUDE.DAT", options);
  ASSERT_EQ(market.refusal, "");
  std::vector<TrainingSample> samples;
  ASSERT_FALSE(MarketSamples(test::MarketsDir() + "/CRUDE.DAT", samples).has_value());
  const SampleSplit split = SplitSamples(samples.size());
  ASSERT_FALSE(market.days.empty());
  // The last target was the first test sample's day; the days after it, and the last day, which
  // has no later day to be a sample of.
  EXPECT_EQ(range.lastTargetDate, samples[split.train + split.validation].date);
  EXPECT_EQ(market.days.front().date, samples[split.train + split.validation + 1].date);
  EXPECT_EQ(market.days.size(), split.test);
  for (const BacktestDay& day : market.days) EXPECT_GT(DateKey(day.date), DateKey(range.lastTargetDate));
}

TEST(Backtest, HeldOutRefusesANetworkWhoseTrainingIsNotKnownOrOverlaps) {
  ASSERT_TRUE(test::RealMarketsPresent());
  struct Case {
    const char* what;
    bool record;
    const char* market;  // the record's market
    double from;         // --from
    bool changeNetwork;  // the network file is written again after the record
    const char* says;
  } cases[] = {
      {"no record", false, "CRUDE.DAT", 0, false, "has no training-range record"},
      {"another market", true, "DJIA.DAT", 0, false, "was trained on DJIA.DAT"},
      {"from inside the range", true, "CRUDE.DAT", 200105, false, "asks for days it saw"},
      {"network changed", true, "CRUDE.DAT", 0, true, "belongs to another network"},
  };
  for (const Case& c : cases) {
    test::TempDir nets;
    WriteNetwork(nets / "CRUDE.NET");
    if (c.record) {
      TrainingRange range = RecordOf(nets / "CRUDE.NET", "CRUDE.DAT");
      range.market = c.market;
      test::WriteFile(TrainingRangePath(nets / "CRUDE.NET"), FormatTrainingRange(range));
    }
    if (c.changeNetwork) test::WriteFile(nets / "CRUDE.NET", test::ReadFile(nets / "CRUDE.NET") + "\n");
    BacktestOptions options;
    options.heldOut = true;
    options.from = c.from;
    const BacktestMarket market = WalkMarket(test::MarketsDir(), nets.path(), "CRUDE.DAT", options);
    EXPECT_NE(market.refusal.find(c.says), std::string::npos) << c.what << ": " << market.refusal;
    EXPECT_TRUE(market.days.empty()) << c.what;
  }
}

// A made-up market of `lines` lines, one day apart; the line `refusedAt` has an open of 0.
std::string MarketText(int lines, int refusedAt = -1) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const double close = CloseOf(i);
    if (i == refusedAt)
      text += FormatC("%d    0    %f    %f    %f\r\n", 100000 + i, close + 1, close - 1, close);
    else
      text += FormatC("%d    %f    %f    %f    %f\r\n", 100000 + i, close - 0.2, close + 1, close - 1, close);
  }
  return text;
}

TEST(Backtest, TheWalkForwardPlanLeavesTheGapBeforeEveryJudgedDay) {
  // Window ends at accepted places 59, 60, ... with one place skipped (a refused line at 100).
  std::vector<std::size_t> places;
  for (std::size_t p = 59; p < 700; ++p)
    if (p != 100) places.push_back(p);
  struct Case {
    int every, gap;
    std::size_t fewest;
  } cases[] = {{100, 5, 100}, {250, 1, 250}, {37, 20, 120}};
  for (const Case& c : cases) {
    // Each window end but the last is a sample whose target is the next accepted day.
    std::vector<std::size_t> targets;
    for (std::size_t i = 0; i + 1 < places.size(); ++i) targets.push_back(places[i] + 1);
    const std::vector<WalkForwardNetwork> plan = PlanWalkForward(places, targets, c.every, c.gap, c.fewest);
    ASSERT_FALSE(plan.empty());
    EXPECT_EQ(plan.back().endEnd, places.size());
    for (std::size_t n = 0; n < plan.size(); ++n) {
      const WalkForwardNetwork& net = plan[n];
      EXPECT_GE(net.samples, c.fewest);
      EXPECT_LE(net.endEnd - net.firstEnd, static_cast<std::size_t>(c.every));
      if (n > 0) {
        EXPECT_EQ(net.firstEnd, plan[n - 1].endEnd);
      }
      // The last sample's target lies the gap or more before the first judged day, and no more
      // samples could have been used.
      EXPECT_LE(targets[net.samples - 1] + c.gap, places[net.firstEnd]) << n;
      EXPECT_GT(targets[net.samples] + c.gap, places[net.firstEnd]) << n;
    }
  }
}

TEST(Backtest, NoDayOfTheWalkForwardLiesInItsNetworksTrainingRangeOrGap) {
  test::TempDir data, nets;
  test::WriteFile(data / "WALK.DAT", MarketText(700));
  BacktestOptions options;
  options.walkForward = true;
  options.retrainEvery = 100;
  options.trainingEpochs = 3;
  options.horizons = {4};
  const BacktestMarket market = WalkMarket(data.path(), nets.path(), "WALK.DAT", options);
  ASSERT_EQ(market.refusal, "");  // no network file is needed
  ASSERT_GE(market.networks.size(), 3u);
  ASSERT_FALSE(market.days.empty());
  // Line i of MarketText is dated 100000 + i and every line is accepted: a date is its place.
  const auto place = [](float date) { return static_cast<long>(date) - 100000; };
  for (const BacktestDay& day : market.days) {
    int judging = 0;
    for (const WalkForwardNetwork& net : market.networks) {
      if (day.date < net.firstJudged || day.date > net.lastJudged) continue;
      ++judging;
      EXPECT_GE(place(day.date) - place(net.lastTarget), options.LongestHorizon()) << day.date;
      EXPECT_GE(place(net.trainedFrom), 59);
    }
    EXPECT_EQ(judging, 1) << day.date;
  }
  // The first day judged is the first with a year of samples before the gap.
  EXPECT_EQ(market.days.front().date, market.networks.front().firstJudged);
  EXPECT_EQ(market.networks.front().samples, 250u);
  EXPECT_GT(market.retrainSeconds, 0.0);
}

TEST(Backtest, ADayWhoseNeuralPriceIsNotFiniteIsLeftOutAsTheAnalysisLeavesIt) {
  // Inputs scaled by bounds 2e-38 apart overflow a float: the neural price is not a number, and
  // the analysis drops such a market after Run Neural Nets, so that no such day has a report.
  test::TempDir data, nets;
  test::WriteFile(data / "OVER.DAT", MarketText(120));
  NetworkValues values = TestNetwork();
  for (int i = 0; i < kNetInputs; ++i) values.inputMin[i] = 0, values.inputMax[i] = 2e-38f;
  WriteNetwork(nets / "OVER.NET", values);
  const BacktestMarket market = WalkMarket(data.path(), nets.path(), "OVER.DAT", BacktestOptions{});
  EXPECT_EQ(market.refusal, "");
  EXPECT_EQ(market.leftOut.neuralNotFinite + market.days.size(), 61u);
  EXPECT_GT(market.leftOut.neuralNotFinite, 0u);
  for (const BacktestDay& day : market.days) EXPECT_TRUE(std::isfinite(day.neuralPrice)) << day.date;
  EXPECT_NE(LeftOutText(market.leftOut).find(" whose neural price is not finite"), std::string::npos)
      << LeftOutText(market.leftOut);
}

TEST(Backtest, OnlyDaysWithSixtyAcceptedLinesUpToThemAreTested) {
  test::TempDir data, nets;
  test::WriteFile(data / "GAP.DAT", MarketText(200, 100));
  WriteNetwork(nets / "GAP.NET");
  BacktestOptions options;
  options.horizons = {3};
  const BacktestMarket market = WalkMarket(data.path(), nets.path(), "GAP.DAT", options);
  ASSERT_EQ(market.refusal, "");
  std::vector<float> dates;
  for (const BacktestDay& day : market.days) dates.push_back(day.date);
  std::vector<float> expected;
  for (int i = 59; i < 200; ++i)
    if (i < 100 || i >= 160) expected.push_back(float(100000 + i));
  EXPECT_EQ(dates, expected);
  // The horizon counts accepted lines: three days after line 98, over the refused line 100, is line 102.
  EXPECT_EQ(market.days[39].date, 100098.0f);
  EXPECT_EQ(market.days[39].ahead.at(0).closeAfter, ReadClose(102));
  EXPECT_FALSE(market.days.back().ahead.at(0).whole);
  EXPECT_TRUE(market.days[market.days.size() - 4].ahead.at(0).whole);

  options.from = 100170, options.to = 100180;
  EXPECT_EQ(WalkMarket(data.path(), nets.path(), "GAP.DAT", options).days.size(), 11u);
}

TEST(Backtest, MarketsAreRefusedAsTheAnalysisRefusesThem) {
  test::TempDir data, nets;
  test::WriteFile(data / "SHORT.DAT", MarketText(47));
  test::WriteFile(data / "NONET.DAT", MarketText(100));
  test::WriteFile(data / "FEW.DAT", MarketText(100, 50));
  // SHORT and FEW get a network so that only their data can be the reason for the refusal. MISSING
  // has neither file nor network, and the missing file is what must be reported.
  for (const char* net : {"SHORT.NET", "FEW.NET"}) WriteNetwork(nets / net);
  const struct {
    const char* file;
    const char* refusal;
  } cases[] = {
      {"MISSING.DAT", "File name not found."},
      {"SHORT.DAT", "Insufficient data in file."},
      {"NONET.DAT", "Could not find neural net files."},
      {"FEW.DAT", kNoWholeWindow},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WalkMarket(data.path(), nets.path(), c.file, BacktestOptions{}).refusal, c.refusal) << c.file;
}

// ---- The command ----

struct Workspace {
  test::TempDir data, nets, base;
  Workspace() {
    test::WriteFile(data / "ONE.DAT", MarketText(150));
    test::WriteFile(data / "TWO.DAT", MarketText(130));
    WriteNetwork(nets / "ONE.NET");
    WriteNetwork(nets / "TWO.NET");
  }
  // The options go into the shell command as they are, so callers quote any path in them. The
  // result is the command's exit status.
  int Run(const std::string& options, std::string* out, std::string* err = nullptr) const {
    return test::RunCommand(std::string(ORVANT_CLI) + " backtest --data " + Quoted(data.path()) + " --nets " +
                                Quoted(nets.path()) + " " + options,
                            out, err);
  }
};

TEST(BacktestCommand, WritesTheTableTheCsvAndTheJson) {
  Workspace ws;
  const std::string json = ws.base / "run.json", csv = ws.base / "run.csv";
  std::string out, err;
  ASSERT_EQ(
      ws.Run("--horizon 2 --param stopstd=3 --json " + Quoted(json) + " --csv " + Quoted(csv) + " ONE.DAT TWO.DAT",
             &out, &err),
      0)
      << err;
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("ONE (ONE.DAT): 91 days from 100059 to 100149, 89 with the close 2 days later\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("All 2 markets: 158 days with the close 2 days later (differences taken within each market)\n"),
            std::string::npos);
  EXPECT_NE(out.find("resamples of 89 calendar days, seed 1.\nBlock length: "), std::string::npos) << out;
  EXPECT_NE(out.find("Sensitivity at "), std::string::npos);
  EXPECT_NE(out.find("Trailing Stop Loss: the low of the next 2 days"), std::string::npos);

  const std::optional<jsontest::Value> doc = jsontest::Reader(test::ReadFile(json)).Parse();
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->order, (std::vector<std::string>{"markets", "summary", "family"}));
  EXPECT_EQ((*doc)["family"]["resamples"].text, "10000");
  // The family's size is the number of rows tested, over the markets and over both.
  std::size_t testedRows = 0;
  for (const jsontest::Value* summary :
       {&(*doc)["summary"], &(*doc)["markets"][0]["summary"], &(*doc)["markets"][1]["summary"]})
    for (const jsontest::Value& row : summary->items)
      testedRows += row.members.count("tested") && row["tested"].boolean ? 1 : 0;
  EXPECT_EQ((*doc)["family"]["size"].text, std::to_string(testedRows));
  const jsontest::Value& one = (*doc)["markets"][0];
  EXPECT_EQ(one.order, (std::vector<std::string>{"name", "days", "summary"}));
  EXPECT_EQ(one["name"].text, "ONE");
  ASSERT_EQ(one["days"].items.size(), 91u);
  const jsontest::Value& first = one["days"][0];
  EXPECT_EQ(first.order, (std::vector<std::string>{"date", "basic_report", "neural_price", "close", "close_after"}));
  EXPECT_EQ(first["date"].text, "100059");
  EXPECT_EQ(first["basic_report"].order,
            (std::vector<std::string>{"market", "trend", "third_label", "third", "outlook", "stop_loss"}));
  EXPECT_EQ(first["basic_report"]["market"].text, "ONE");
  EXPECT_EQ(first["close"].text, JsonFloat(ReadClose(59) / 32.0f));  // in the file's unit
  EXPECT_TRUE(one["days"][90]["close_after"].IsNull());
  // All days, the twelve verdict values, the stop and the neural price.
  ASSERT_EQ((*doc)["summary"].items.size(), 15u);
  EXPECT_EQ((*doc)["summary"][0]["verdict"].text, "All days");
  EXPECT_EQ((*doc)["summary"][0]["days"].text, "158");
  EXPECT_EQ((*doc)["summary"][13]["verdict"].text, "Trailing Stop Loss");

  const std::string table = test::ReadFile(csv);
  EXPECT_EQ(table.substr(0, table.find('\n')), "market,verdict,claim,days,figure,value,low,high,finding,horizon");
  EXPECT_NE(table.find("\nall,All days,,158,mean_move_pct,"), std::string::npos);
  EXPECT_NE(table.find("\nTWO,General Trend: Up,a rise,"), std::string::npos);
}

TEST(BacktestCommand, SeveralHorizonsAreTestedAsOneFamily) {
  Workspace ws;
  const std::string json = ws.base / "run.json", csv = ws.base / "run.csv";
  std::string out, err;
  ASSERT_EQ(
      ws.Run("--horizon 2,4 --resamples 500 --json " + Quoted(json) + " --csv " + Quoted(csv) + " ONE.DAT TWO.DAT",
             &out, &err),
      0)
      << err;
  for (const char* title : {"ONE (ONE.DAT): 91 days from 100059 to 100149, 89 with the close 2 days later\n",
                            "ONE (ONE.DAT): 91 days from 100059 to 100149, 87 with the close 4 days later\n",
                            "All 2 markets: 154 days with the close 4 days later"})
    EXPECT_NE(out.find(title), std::string::npos) << title << out;
  EXPECT_NE(out.find("one family over the whole run at the horizons of 2 and 4 days"), std::string::npos) << out;

  const std::optional<jsontest::Value> doc = jsontest::Reader(test::ReadFile(json)).Parse();
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->order, (std::vector<std::string>{"markets", "summary", "other_horizons", "family"}));
  EXPECT_EQ((*doc)["family"]["horizons"].items.size(), 2u);
  // The family holds the rows tested at both horizons, over each market and over both.
  std::size_t testedRows = 0;
  const auto count = [&](const jsontest::Value& scope) {
    for (const jsontest::Value* summary : {&scope["summary"], &scope["other_horizons"][0]["summary"]})
      for (const jsontest::Value& row : summary->items)
        testedRows += row.members.count("tested") && row["tested"].boolean ? 1 : 0;
  };
  count(*doc);
  for (const jsontest::Value& market : (*doc)["markets"].items) count(market);
  EXPECT_EQ((*doc)["family"]["size"].text, std::to_string(testedRows));
  const jsontest::Value& one = (*doc)["markets"][0];
  EXPECT_EQ(one["other_horizons"][0]["horizon"].text, "4");
  EXPECT_EQ(one["other_horizons"][0]["summary"][0]["days"].text, "87");
  // Each day holds the close at every horizon; the first is its "close_after".
  const jsontest::Value& day = one["days"][0];
  ASSERT_EQ(day["closes_after"].items.size(), 2u);
  EXPECT_EQ(day["closes_after"][0].text, day["close_after"].text);
  EXPECT_EQ(day["closes_after"][1].text, JsonFloat(ReadClose(63) / 32.0f));
  EXPECT_FALSE(one["days"][88]["closes_after"][0].IsNull());
  EXPECT_TRUE(one["days"][88]["closes_after"][1].IsNull());

  const std::string table = test::ReadFile(csv);
  EXPECT_NE(table.find("\nall,All days,,158,mean_move_pct,"), std::string::npos);
  EXPECT_NE(table.find("\nall,All days,,154,mean_move_pct,"), std::string::npos);
  EXPECT_NE(table.find(",4\n"), std::string::npos);
}

// An output that cannot be written is told before the walk, not after it; the run still prints
// its table and writes the other file, and its status says the write failed.
TEST(BacktestCommand, AnUnwritableOutputIsToldAtOnceAndTheRestIsWritten) {
  Workspace ws;
  const std::string csv = ws.base / "run.csv", json = ws.base / "run.json";
  test::WriteFile(ws.base / "file", "");
  const std::string unwritable = ws.base / "file/run";
  const struct {
    std::string options;
    std::string written;  // the file that is still written
  } cases[] = {
      {"--json " + Quoted(unwritable + ".json") + " --csv " + Quoted(csv), csv},
      {"--json " + Quoted(json) + " --csv " + Quoted(unwritable + ".csv"), json},
  };
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(ws.Run(c.options + " ONE.DAT MISSING.DAT", &out, &err), 1) << c.options;
    const std::string notWritten = "Could not write " + unwritable;
    EXPECT_EQ(err.find(notWritten), 0u) << c.options << "\n" << err;
    EXPECT_NE(err.find(": Not a directory.\nMISSING.DAT: File name not found.\n"), std::string::npos) << err;
    EXPECT_NE(out.find("ONE (ONE.DAT)"), std::string::npos) << c.options;
    EXPECT_NE(test::ReadFile(c.written).find("ONE"), std::string::npos) << c.options;
    std::filesystem::remove(c.written);
  }
}

TEST(BacktestCommand, ExitStatusesAndUsageErrors) {
  Workspace ws;
  std::string out, err;
  EXPECT_EQ(ws.Run("ONE.DAT MISSING.DAT", &out, &err), 1);
  EXPECT_EQ(err, "MISSING.DAT: File name not found.\n");
  EXPECT_NE(out.find("ONE (ONE.DAT)"), std::string::npos);
  const struct {
    const char* options;
    const char* message;
  } usage[] = {
      {"--horizon 0 ONE.DAT", "--horizon needs a whole number of days from 1 to 250"},
      {"--horizon 2,2 ONE.DAT", "--horizon needs a whole number of days from 1 to 250, or up to 8 different"},
      {"--horizon 5, ONE.DAT", "--horizon needs a whole number of days from 1 to 250, or up to 8 different"},
      {"--horizon 1,2,3,4,5,6,7,8,9 ONE.DAT", "--horizon needs a whole number of days from 1 to 250, or up to 8"},
      {"--from 2023-01-01 ONE.DAT", "--from needs a date YYMMDD"},
      {"--out /tmp ONE.DAT", "unknown option --out"},
      {"--param foo=1 ONE.DAT", "unknown report parameter"},
      {"--resamples 99 ONE.DAT", "--resamples needs a whole number from 100 to 100000"},
      {"--resamples 100001 ONE.DAT", "--resamples needs a whole number from 100 to 100000"},
      {"--seed -1 ONE.DAT", "--seed needs a whole number"},
      {"--block 0 ONE.DAT", "--block needs a whole number of days"},
      {"--held-out --walk-forward ONE.DAT", "--held-out and --walk-forward cannot be given together"},
      {"--walk-forward --retrain-every 5 ONE.DAT", "--retrain-every needs a whole number of days from 20"},
      {"", "no market FILE given"},
  };
  for (const auto& u : usage) {
    EXPECT_EQ(ws.Run(u.options, &out, &err), 2) << u.options;
    EXPECT_NE(err.find(u.message), std::string::npos) << err;
  }
  EXPECT_EQ(ws.Run("--help", &out, &err), 0);
  EXPECT_NE(out.find("usage: orvant-cli backtest"), std::string::npos);
}

}  // namespace
