#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/NetStore.h"
#include "analysis/NetTraining.h"
#include "base/CNumbers.h"
#include "base/Paths.h"
#include "core/TMainWindow.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A market whose next move can be learnt: the price swings in a cycle of 17 days with a little
// noise, so the position in the cycle, which the oscillators show, tells the next move.
std::string CyclingMarket(int lines) {
  std::string text;
  unsigned state = 12345;
  auto noise = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
  };
  double previous = 100.0;
  for (int i = 0; i < lines; ++i) {
    const double close = 100.0 + 5.0 * std::sin(2.0 * kPi * i / 17.0) + 0.6 * noise();
    const double high = std::max(previous, close) + 0.4 + 0.3 * (noise() + 0.5);
    const double low = std::min(previous, close) - 0.4 - 0.3 * (noise() + 0.5);
    text += FormatC("%u    %f    %f    %f    %f\r\n", 1000u + static_cast<unsigned>(i), previous, high, low, close);
    previous = close;
  }
  return text;
}

std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at + 1));
    at = end + 1;
  }
  return lines;
}

// The program run of PreProcess Data and Run Neural Nets on one market, as the user makes it.
class ProgramRun {
 public:
  ProgramRun(const std::string& dataDir, const std::string& netsDir, const std::string& outDir,
             const std::string& fileName) {
    program_.state.paths = {dataDir, outDir, netsDir};
    SetMarketList(program_.state, {fileName});
    program_.Window().SelectionConfirmed();
    program_.Window().PREPROCESSDATA();
  }
  void RunNets() { program_.Window().RUNNEURALNETS(); }
  AnalData* Record() { return program_.state.HeadFile; }
  int Rows() { return Record() == nullptr ? 0 : DataRows(*Record()); }
  const RecordingPlatform& Platform() const { return program_.platform; }

 private:
  test::Program program_;
};

// The market file of the tests of the samples: 250 days, of which one is refused by the loader
// and one is too long for one read (its second piece is refused).
std::string MarketWithRefusals() {
  std::vector<std::string> lines = FileLines(test::SyntheticMarket(250));
  lines[75] = "931003    0.000000    2.000000    1.000000    1.500000\r\n";
  std::string& longLine = lines[180];
  longLine.insert(longLine.size() - 2, std::string(90 - longLine.size(), ' '));
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

TEST(NetTraining, SamplesAreTheLoadersMatricesOfTheFileCutAfterEachLine) {
  test::TempDir base;
  test::ScopedCwd cwd(base.path());
  const std::string market = MarketWithRefusals();
  test::WriteFile(base / "M.DAT", market);
  std::vector<TrainingSample> samples;
  ASSERT_FALSE(MarketSamples(base / "M.DAT", samples).has_value());

  // The samples by their definition: every cut loaded through PreProcess Data.
  const std::vector<std::string> lines = FileLines(market);
  std::vector<TrainingSample> expected;
  std::vector<float> lastDate(lines.size(), 0);
  std::vector<double> lastMid(lines.size(), 0);
  std::vector<bool> full(lines.size(), false);
  std::string cut;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    cut += lines[l];
    test::WriteFile(base / "CUT.DAT", cut);
    ProgramRun run(base.path(), base.path(), base.path(), "CUT.DAT");
    const int rows = run.Rows();
    if (rows == 0) continue;
    const float* last = run.Record()->Market_Info[rows - 1];
    lastDate[l] = last[col::date];
    lastMid[l] = (static_cast<double>(last[col::high]) + last[col::low]) / 2.0;
    full[l] = rows == 60;
    if (!full[l]) continue;
    TrainingSample s;
    s.date = last[col::date];
    std::memcpy(s.inputs, last + col::pdi, sizeof s.inputs);
    expected.push_back(s);
  }
  ASSERT_GT(expected.size(), 20u);
  // Each full cut whose last row is its own line, with a later line that some cut loads.
  std::size_t e = 0;
  std::vector<TrainingSample> wanted;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (!full[l]) continue;
    const TrainingSample& s = expected[e++];
    if (s.date != static_cast<float>(ParseDouble(lines[l].c_str()))) continue;
    std::size_t next = l + 1;
    while (next < lines.size() && lastDate[next] != static_cast<float>(ParseDouble(lines[next].c_str()))) ++next;
    if (next == lines.size()) continue;
    TrainingSample w = s;
    w.target = static_cast<float>(lastMid[next] - lastMid[l]);
    wanted.push_back(w);
  }
  ASSERT_EQ(samples.size(), wanted.size());
  // Lines 59 to 74, then 135 to 179 (after the refused line 75 has left the window), then 240
  // to 248 (after the long line 180's refused second piece; the last line has no next day).
  EXPECT_EQ(samples.size(), 16u + 45u + 9u);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].date, wanted[i].date) << i;
    EXPECT_EQ(std::memcmp(samples[i].inputs, wanted[i].inputs, sizeof samples[i].inputs), 0) << i;
    EXPECT_EQ(samples[i].target, wanted[i].target) << i;
  }
}

TEST(NetTraining, ALearnablePatternBeatsNoChangeOnTheTestDays) {
  test::TempDir base;
  test::ScopedCwd cwd(base.path());
  test::WriteFile(base / "CYCLE.DAT", CyclingMarket(420));
  TrainingOptions options;
  options.epochs = 150;
  const MarketTraining training = TrainMarket(base.path(), base.path(), "CYCLE.DAT", options);
  ASSERT_TRUE(training.ok) << training.message;
  const TestFigures& f = training.figures;
  EXPECT_EQ(f.samples, 420u - 60u);
  EXPECT_EQ(f.split.train + f.split.validation + f.split.test, f.samples);
  EXPECT_EQ(f.split.test, 54u);
  EXPECT_LT(f.rmseNetwork, 0.6 * f.rmseNaive) << f.rmseNetwork << " vs " << f.rmseNaive;
  EXPECT_GT(static_cast<double>(f.directionRight), 0.75 * static_cast<double>(f.directionDays));
  EXPECT_TRUE(training.problems.empty());
}

TEST(NetTraining, TheWrittenFileEvaluatesInTheProgramToTheTrainersForecasts) {
  test::TempDir base;
  test::ScopedCwd cwd(base.path());
  const std::string data = base / "data", nets = base / "nets", out = base / "out";
  for (const std::string& dir : {data, nets, out}) std::filesystem::create_directory(dir);
  const std::string market = CyclingMarket(300);
  test::WriteFile(data + "/CYCLE.DAT", market);
  TrainingOptions options;
  options.epochs = 40;
  std::vector<int> epochs;
  options.epochDone = [&](int epoch) { epochs.push_back(epoch); };
  // From another directory: the trainer takes its paths as given and never changes directory,
  // so that it can run beside the window.
  test::ScopedCwd elsewhere(out);
  const MarketTraining training = TrainMarket(data, nets, "CYCLE.DAT", options);
  ASSERT_TRUE(training.ok) << training.message;
  EXPECT_TRUE(std::filesystem::equivalent(test::Cwd(), out));
  EXPECT_EQ(epochs.size(), static_cast<std::size_t>(training.run.epochs));
  EXPECT_EQ(epochs.back(), training.run.epochs);

  // Every line within the reader's limit.
  const std::vector<std::string> netLines = nettest::Lines(test::ReadFile(nets + "/CYCLE.NET"));
  ASSERT_EQ(netLines.size(), 17u);
  for (const std::string& line : netLines) EXPECT_LE(line.size(), 118u) << line;

  // The trainer's forecasts with the network as read back.
  std::vector<TrainingSample> samples;
  ASSERT_FALSE(MarketSamples(data + "/CYCLE.DAT", samples).has_value());
  NetworkStore store;
  ProgramState readState;
  readState.Base_Path = CurrentDirectory();
  readState.paths.netsDir = nets;
  store.MinMaxFile = "CYCLE.NET";
  ASSERT_TRUE(ReadNetsData(readState, store).empty());
  const std::vector<float> forecasts = NetworkForecasts(store, samples);

  // Run Neural Nets on the file cut after a sample's day gives that forecast on the last row.
  const std::vector<std::string> lines = FileLines(market);
  for (const std::size_t s : {std::size_t{0}, samples.size() / 2, samples.size() - 1}) {
    std::string cut;
    for (std::size_t l = 0; l < s + 60; ++l) cut += lines[l];
    test::WriteFile(data + "/CYCLE.DAT", cut);
    ProgramRun run(data, nets, out, "CYCLE.DAT");
    run.RunNets();
    ASSERT_EQ(run.Platform().MessageTexts().back(), "Neural Nets Finished.");
    ASSERT_EQ(run.Rows(), 60);
    const float* last = run.Record()->Market_Info[59];
    ASSERT_EQ(last[col::date], samples[s].date);
    EXPECT_EQ(last[col::neural], forecasts[s]) << "sample " << s;
  }
}

TEST(NetTraining, TheSameSeedWritesTheSameFileAndAnotherSeedAnother) {
  test::TempDir base;
  test::ScopedCwd cwd(base.path());
  test::WriteFile(base / "CYCLE.DAT", CyclingMarket(250));
  TrainingOptions options;
  options.epochs = 30;
  auto trained = [&](std::uint64_t seed, const std::string& dir) {
    std::filesystem::create_directory(base / dir);
    options.seed = seed;
    EXPECT_TRUE(TrainMarket(base.path(), base / dir, "CYCLE.DAT", options).ok);
    return test::ReadFile(base / dir + "/CYCLE.NET");
  };
  const std::string first = trained(7, "a");
  EXPECT_EQ(trained(7, "b"), first);
  EXPECT_NE(trained(8, "c"), first);
}

TEST(NetTraining, AMarketOfTooFewSamplesIsRefusedAndNothingIsWritten) {
  test::TempDir base;
  test::ScopedCwd cwd(base.path());
  test::WriteFile(base / "SHORT.DAT", test::SyntheticMarket(159));  // 99 samples
  test::WriteFile(base / "ENOUGH.DAT", test::SyntheticMarket(160));
  TrainingOptions options;
  options.epochs = 2;
  const MarketTraining refused = TrainMarket(base.path(), base.path(), "SHORT.DAT", options);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("99 samples; at least 100"), std::string::npos) << refused.message;
  EXPECT_FALSE(std::filesystem::exists(base / "SHORT.NET"));
  const MarketTraining trained = TrainMarket(base.path(), base.path(), "ENOUGH.DAT", options);
  EXPECT_TRUE(trained.ok) << trained.message;
  EXPECT_EQ(trained.figures.samples, 100u);

  const MarketTraining missing = TrainMarket(base.path(), base.path(), "NONE.DAT", options);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("cannot open"), std::string::npos) << missing.message;
}

TEST(NetTraining, TheSplitKeepsTimeOrderSeventyFifteenFifteen) {
  const struct {
    std::size_t count, train, validation, test;
  } cases[] = {{100, 70, 15, 15}, {101, 70, 15, 16}, {723, 506, 108, 109}};
  for (const auto& c : cases) {
    const SampleSplit split = SplitSamples(c.count);
    EXPECT_EQ(split.train, c.train) << c.count;
    EXPECT_EQ(split.validation, c.validation) << c.count;
    EXPECT_EQ(split.test, c.test) << c.count;
  }
}

}  // namespace
