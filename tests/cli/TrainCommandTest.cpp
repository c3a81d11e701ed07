/*
 * Runs the train command of orvant-cli on small synthetic markets and checks its figures, its
 * refusals and the network files it writes. The fixture gives each test a directory of its own
 * holding only a data folder, so a nets folder found later was made by the command. The last test
 * works without the fixture: it first trains with two seeds apart, then lets both runs write into
 * one directory at once and compares the results with those of the separate runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

class TrainCommand : public ::testing::Test {
 protected:
  TrainCommand() { std::filesystem::create_directory(base / "data"); }
  int Run(const std::string& args) {
    // A test may call Run several times; clearing keeps the text of an earlier run out of the next
    // checks.
    out.clear();
    err.clear();
    return test::RunCommand("cd '" + base.path() + "' && '" ORVANT_CLI "' train " + args, &out, &err);
  }

  test::TempDir base;
  std::string out, err;
};

TEST_F(TrainCommand, TrainsEachMarketPrintsItsTestFiguresAndGoesOnPastARefusal) {
  // A sample needs 60 lines up to its day and a later day, so n lines give n - 60 samples: 300
  // give 240, split into 168, 36 and 36. TINY's 120 lines give 60, below the 100 needed, and
  // SILVER's 260 give 200.
  test::WriteFile(base / "data/GOLD.DAT", test::SyntheticMarket(300, 930101, 380.0, 3));
  test::WriteFile(base / "data/TINY.DAT", test::SyntheticMarket(120));
  test::WriteFile(base / "data/SILVER.DAT", test::SyntheticMarket(260, 930101, 5.0, 4));
  // The bad market stands between two good ones, so SILVER is trained only if the run goes on
  // after the refusal. The status is still 1.
  EXPECT_EQ(Run("--data data --nets nets --epochs 20 GOLD.DAT TINY.DAT SILVER.DAT"), 1) << err;
  EXPECT_EQ(err,
            "orvant-cli train: TINY.DAT: TINY.DAT gives 60 samples; at least 100 are needed "
            "(a sample is a day with 60 accepted lines up to it and a later day)\n");
  // Both good markets, in order, each with its figures.
  const std::size_t gold = out.find("GOLD.DAT: 240 samples (168 train, 36 validation, 36 test); ");
  const std::size_t silver = out.find("SILVER.DAT: 200 samples (140 train, 30 validation, 30 test); ");
  ASSERT_NE(gold, std::string::npos) << out;
  ASSERT_NE(silver, std::string::npos) << out;
  EXPECT_LT(gold, silver);
  for (const char* figure : {"  test RMSE of the next day's mid-price move: network ", ", no change ",
                             "  for comparison, \"the next mid is today's close\": ", "  direction right on ",
                             "  network file nets/GOLD.NET\n", "  network file nets/SILVER.NET\n"})
    EXPECT_NE(out.find(figure), std::string::npos) << figure;
  EXPECT_TRUE(std::filesystem::exists(base / "nets/GOLD.NET"));
  EXPECT_TRUE(std::filesystem::exists(base / "nets/SILVER.NET"));
  EXPECT_FALSE(std::filesystem::exists(base / "nets/TINY.NET"));
}

// Prices that never move leave nothing for the network to beat: no ratio, no verdict.
TEST_F(TrainCommand, FlatPricesGiveNoVerdict) {
  std::string flat;
  // Each month gets 28 days, which every month has, so the dates are valid and rising: day 27 is
  // 930128, day 28 is 930201 and day 199 is 930804.
  for (int day = 0; day < 200; ++day) flat += std::to_string(930101 + day % 28 + 100 * (day / 28)) + " 10 10 10 10\r\n";
  test::WriteFile(base / "data/FLAT.DAT", flat);
  EXPECT_EQ(Run("--data data --nets nets --epochs 5 FLAT.DAT"), 0) << err;
  // The error of "no change" is exactly 0 here, and a ratio to it would divide by zero.
  EXPECT_NE(out.find("no change 0 (the mid price never moved on the test days: no ratio)\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("better than no change"), std::string::npos) << out;
}

TEST_F(TrainCommand, TheSameSeedGivesTheSameFileThroughTheCommand) {
  test::WriteFile(base / "data/GOLD.DAT", test::SyntheticMarket(200));
  ASSERT_EQ(Run("--data data --nets a --seed 5 --epochs 10 GOLD.DAT"), 0) << err;
  // The options come in another order, with one after the operand, and the nets go to another
  // directory; none of this may change the bytes.
  ASSERT_EQ(Run("--seed 5 --epochs 10 --nets b GOLD.DAT --data data"), 0) << err;
  EXPECT_EQ(test::ReadFile(base / "a/GOLD.NET"), test::ReadFile(base / "b/GOLD.NET"));
}

TEST_F(TrainCommand, UsageErrorsExitWithTwoAndTrainNothing) {
  test::WriteFile(base / "data/GOLD.DAT", test::SyntheticMarket(200));
  // In turn: each required argument left out, a seed that is no number, zero epochs, a missing
  // value, an unknown option and a data directory that does not exist.
  const std::vector<std::string> cases = {
      "--nets nets GOLD.DAT",
      "--data data GOLD.DAT",
      "--data data --nets nets",
      "--data data --nets nets --seed x GOLD.DAT",
      "--data data --nets nets --epochs 0 GOLD.DAT",
      "--data data --nets nets --epochs",
      "--data data --nets nets --fast GOLD.DAT",
      "--data nowhere --nets nets GOLD.DAT",
  };
  for (const std::string& args : cases) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_EQ(out, "") << args;
    EXPECT_NE(err.find("Try 'orvant-cli train --help'."), std::string::npos) << args << ": " << err;
  }
  // The check covers all the runs above: the folder would exist if even one of them had got as far
  // as writing.
  EXPECT_FALSE(std::filesystem::exists(base / "nets"));
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(out.find("usage: orvant-cli train --data DIR --nets DIR"), std::string::npos);
}

}  // namespace

namespace {

// Each run's lines about its networks, in order.
std::string NetworkFigures(const std::string& out) {
  // Keeps only the lines with figures. The lines naming the network files hold the nets directory,
  // which differs between the runs compared. Text after the last newline is ignored.
  std::string figures;
  std::size_t at = 0;
  for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = out.substr(at, end + 1 - at);
    if (line.find("test RMSE") != std::string::npos || line.find("direction right") != std::string::npos)
      figures += line;
  }
  return figures;
}

// Two runs of train on one nets directory at once: each tells the figures of the network it
// wrote, never of the other run's, and every network file is whole.
TEST(TrainTogether, TwoRunsOnOneNetsDirectoryEachJudgeTheirOwnNetworks) {
  test::TempDir base;
  ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' sample '" + (base / "ws") + "'"), 0);
  // The command ends in "--seed " so that each use below can append its seed and then its nets
  // directory.
  const std::string train = "'" ORVANT_CLI "' train --epochs 30 --data '" + (base / "ws/data") +
                            "' ALPHA.DAT BETA.DAT DELTA.DAT GAMMA.DAT OMEGA.DAT SIGMA.DAT --seed ";
  std::string alone1, alone2;
  ASSERT_EQ(test::RunCommand(train + "1 --nets '" + (base / "one") + "'", &alone1), 0);
  ASSERT_EQ(test::RunCommand(train + "2 --nets '" + (base / "two") + "'", &alone2), 0);
  // If both seeds gave the same figures, a run that reported the other's network would go
  // unnoticed below.
  ASSERT_NE(NetworkFigures(alone1), NetworkFigures(alone2));
  // How the two runs overlap is a matter of timing, so the race is tried four times, each in a
  // fresh directory.
  for (int round = 0; round < 4; ++round) {
    const std::string shared = base / ("shared" + std::to_string(round));
    const std::string out1 = base / "out1", out2 = base / "out2";
    // The first run goes to the background and its process id is kept. The second one's status is
    // saved before `wait` replaces it, and the group succeeds only if both runs did.
    ASSERT_EQ(
        test::RunCommand("{ " + train + "1 --nets '" + shared + "' >'" + out1 + "' & first=$!; " + train +
                         "2 --nets '" + shared + "' >'" + out2 + "'; second=$?; wait $first && [ $second -eq 0 ]; }"),
        0);
    EXPECT_EQ(NetworkFigures(test::ReadFile(out1)), NetworkFigures(alone1)) << "round " << round;
    EXPECT_EQ(NetworkFigures(test::ReadFile(out2)), NetworkFigures(alone2)) << "round " << round;
    for (const char* net : {"ALPHA.NET", "BETA.NET", "SIGMA.NET"}) {
      const std::string content = test::ReadFile(shared + "/" + net);
      // Either run may be the last to write a file, so both contents are right; a mixture of the
      // two or a cut file equals neither.
      EXPECT_TRUE(content == test::ReadFile(base / "one/" + net) || content == test::ReadFile(base / "two/" + net))
          << net;
    }
  }
}

}  // namespace
