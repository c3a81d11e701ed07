// The record of what a network saw, written beside it by the trainer and believed only while it
// belongs to the network file beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/NetTraining.h"
#include "analysis/TrainingRange.h"
#include "base/CNumbers.h"
#include "tests/support/TestSupport.h"

namespace {

std::string RisingMarket(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const double close = 100.0 + 3.0 * ((i * 7919) % 13) / 13.0 + 0.05 * i;
    text += FormatC("%d    %f    %f    %f    %f\r\n", 100101 + i, close - 0.3, close + 0.5, close - 0.6, close);
  }
  return text;
}

TEST(TrainingRange, TrainingWritesWhatTheNetworkSawBesideIt) {
  test::TempDir base;
  test::WriteFile(base / "RISE.DAT", RisingMarket(400));
  TrainingOptions options;
  options.seed = 7;
  options.epochs = 20;
  options.patience = 5;
  const MarketTraining training = TrainMarket(base.path(), base.path(), "RISE.DAT", options);
  ASSERT_TRUE(training.ok) << training.message;
  std::vector<TrainingSample> samples;
  // MarketSamples returns a problem when it fails, so an empty result is success.
  ASSERT_FALSE(MarketSamples(base / "RISE.DAT", samples));
  // The expected counts and dates come from the same samples and split functions, not from fixed
  // numbers, so they follow a change in the split.
  const SampleSplit split = SplitSamples(samples.size());

  const TrainingRangeRead read = ReadTrainingRange(base / "RISE.NET");
  ASSERT_EQ(read.state, TrainingRangeRead::State::Read) << read.problem.detail;
  const TrainingRange& range = read.range;
  EXPECT_EQ(range.network, "RISE.NET");
  EXPECT_EQ(range.market, "RISE.DAT");
  EXPECT_EQ(range.firstDate, samples.front().date);
  // The record covers training and validation samples but no test samples. With 70 and 15 of them,
  // say, lastDate belongs to sample 84 and lastTargetDate is the day of sample 85.
  EXPECT_EQ(range.lastDate, samples[split.train + split.validation - 1].date);
  // Every line is accepted, so the last target is the next sample's day: the first test day.
  EXPECT_EQ(range.lastTargetDate, samples[split.train + split.validation].date);
  EXPECT_EQ(range.trainSamples, split.train);
  EXPECT_EQ(range.validationSamples, split.validation);
  EXPECT_EQ(range.testSamples, split.test);
  EXPECT_EQ(range.seed, 7u);
  EXPECT_EQ(range.epochs, 20);
  EXPECT_EQ(range.patience, 5);
  // The checksum is taken over the bytes of the network file as they are on disk, which ties the
  // record to that very file.
  EXPECT_EQ(range.networkChecksum, NetworkChecksum(test::ReadFile(base / "RISE.NET")));
}

TEST(TrainingRange, ARecordThatCannotBeBelievedIsToldApartFromNone) {
  test::TempDir nets;
  const std::string net = nets / "M.NET";
  test::WriteFile(net, "a network file\n");
  // A network without a record is an ordinary state of its own, not a damaged record.
  EXPECT_EQ(ReadTrainingRange(net).state, TrainingRangeRead::State::Missing);

  TrainingRange range;
  range.network = "M.NET";
  range.market = "M.DAT";
  // Dates are year, month and day in one number, and the leading zero of 2001 is lost: 10310 is 10
  // March 2001. As plain numbers 990105 is the larger, so order has to be judged through DateKey.
  range.firstDate = 990105, range.lastDate = 10310, range.lastTargetDate = 10311;
  range.networkChecksum = NetworkChecksum("a network file\n");
  const std::string good = FormatTrainingRange(range);
  test::WriteFile(TrainingRangePath(net), good);
  const TrainingRangeRead read = ReadTrainingRange(net);
  ASSERT_EQ(read.state, TrainingRangeRead::State::Read) << read.problem.detail;
  EXPECT_EQ(read.range.lastTargetDate, 10311.0f);
  // Across the century the dates keep their order.
  EXPECT_LT(DateKey(range.firstDate), DateKey(range.lastTargetDate));

  // Each case gives both files, since a record can be wrong in itself or merely not match its
  // network. The last field is a piece of the explanation that must appear.
  struct Case {
    const char* what;
    std::string record;
    std::string network;
    const char* says;
  } cases[] = {
      {"another network", good, "another network file\n", "belongs to another network"},
      {"no heading", good.substr(good.find('\n') + 1), "a network file\n", "heading"},
      {"a line cut", good.substr(0, good.size() - 5), "a network file\n", "cannot read"},
      {"a line missing", good.substr(0, good.rfind("patience")), "a network file\n", "incomplete"},
      {"a bad date", good + "", "a network file\n", "cannot read"},
  };
  // The date case starts as a copy of the good record and is damaged here. 17 is the length of
  // "first_date 990105", and the new text is equally long, so just one digit changes.
  cases[4].record.replace(cases[4].record.find("first_date 990105"), 17, "first_date 9901x5");
  for (const Case& c : cases) {
    // Both files are rewritten on each pass. The first case changes the network, and without the
    // old bytes back the later cases would no longer test their own damage.
    test::WriteFile(TrainingRangePath(net), c.record);
    test::WriteFile(net, c.network);
    const TrainingRangeRead bad = ReadTrainingRange(net);
    EXPECT_EQ(bad.state, TrainingRangeRead::State::Unusable) << c.what;
    EXPECT_NE(bad.problem.detail.find(c.says), std::string::npos) << c.what << ": " << bad.problem.detail;
    // The explanation has to name the record, which is the network's name with .range added, not
    // the network file.
    EXPECT_NE(bad.problem.detail.find("M.NET.range"), std::string::npos) << c.what;
  }
}

}  // namespace
