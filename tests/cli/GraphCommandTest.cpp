/*
 * Runs the graph command of orvant-cli as a child process and judges it by its exit status, its
 * messages and the files it leaves. SetUp fills a temporary directory with the folders and network
 * files the command reads, and Graph builds the command line around the options a test gives.
 * Pictures are judged from their bytes: the size in a PNG header, the first bytes of a PDF,
 * colours and labels searched as text in an SVG. Tests that need standard output or other markets
 * build their own command line, but still use the fixture's directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// orvant-cli graph on the real markets SILVER and CRUDE, with networks of zero weights.
class GraphCommandTest : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT in here returns at once, and GoogleTest then does not run the test
  // body, so no test starts with half of its inputs.
  void SetUp() override {
#ifndef ORVANT_HAVE_QT
    GTEST_SKIP() << "built without Qt: orvant-cli graph has nothing to paint with";
#endif
    ASSERT_TRUE(test::RealMarketsPresent());
    fs::create_directory(dir_ / "nets");
    fs::create_directory(dir_ / "out");
    for (const char* market : {"SILVER", "CRUDE"})
      test::WriteFile(dir_ / "nets/" + market + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 0.0f, 2.0f)));
  }
  // Returns the exit status. Both markets are passed as operands after the options, so `options`
  // only chooses what to draw among the markets analysed.
  int Graph(const std::string& options, std::string* err = nullptr) {
    const std::string command = std::string(ORVANT_CLI) + " graph --data '" + test::MarketsDir() + "' --nets '" +
                                (dir_ / "nets") + "' --out '" + (dir_ / "out") + "' " + options +
                                " SILVER.DAT CRUDE.DAT";
    std::string ignored;
    // The two variables are removed so that the result does not depend on the display or the Qt
    // platform set where the tests run.
    return test::RunCommand("env -u QT_QPA_PLATFORM -u DISPLAY " + command, nullptr, err ? err : &ignored);
  }
  // The width and height in a PNG file's header.
  static std::pair<unsigned, unsigned> PngSize(const std::string& png) {
    // Reads four bytes, highest first, as PNG stores its numbers: 00 00 01 F4 gives 1 * 256 + 244
    // = 500. The cast matters where char is signed, since F4 would otherwise widen to a negative
    // number and spoil the upper bits.
    auto word = [&png](std::size_t at) {
      unsigned value = 0;
      for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
      return value;
    };
    // The height ends at byte 23, so 24 bytes are the least that can be read without running past
    // the end. Anything shorter, or without the letters PNG, gives 0 by 0, which equals none of
    // the sizes expected.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {word(16), word(20)};
  }

  test::TempDir dir_;
};

TEST_F(GraphCommandTest, WritesPngPicturesOfTheAskedSizeWithoutADisplay) {
  // The market is named with its extension here, in lower case for the pair below and without
  // extension for the PDF; all three forms must find it.
  EXPECT_EQ(Graph("--market SILVER.DAT --series all --size 500x250 --png '" + (dir_ / "silver.png") + "'"), 0);
  EXPECT_EQ(PngSize(test::ReadFile(dir_ / "silver.png")), (std::pair{500u, 250u}));
  EXPECT_EQ(Graph("--correlation silver,crude --png '" + (dir_ / "pair.png") + "'"), 0);
  // No --size was given, so this is the default size.
  EXPECT_EQ(PngSize(test::ReadFile(dir_ / "pair.png")), (std::pair{640u, 400u}));
  EXPECT_EQ(Graph("--market CRUDE --pdf '" + (dir_ / "crude.pdf") + "'"), 0);
  EXPECT_EQ(test::ReadFile(dir_ / "crude.pdf").compare(0, 5, "%PDF-"), 0);
}

TEST_F(GraphCommandTest, SvgHoldsTheColoursOfThePensDrawn) {
  ASSERT_EQ(Graph("--market SILVER --series pdi,neural --svg '" + (dir_ / "g.svg") + "'"), 0);
  const std::string svg = test::ReadFile(dir_ / "g.svg");
  // The search finds a colour anywhere in the file, so it shows that a pen was used, not which
  // line it drew.
  for (const char* colour : {"#000000", "#7d0000", "#00ff00", "#3e007d"})
    EXPECT_NE(svg.find(colour), std::string::npos) << colour;
  EXPECT_EQ(svg.find("#0000ff"), std::string::npos);  // NDI was not asked for
  ASSERT_EQ(Graph("--correlation CRUDE,SILVER --svg '" + (dir_ / "c.svg") + "'"), 0);
  const std::string chart = test::ReadFile(dir_ / "c.svg");
  // The labels are found only as long as the SVG keeps them as text and not as outlines of
  // letters.
  for (const char* text : {"#00007d", "#7d0000", "Percent Correlation:", "SILVER", "CRUDE"})
    EXPECT_NE(chart.find(text), std::string::npos) << text;
}

TEST_F(GraphCommandTest, TheFileMinusIsStandardOutput) {
  std::string out, err;
  // Graph does not hand back standard output, so the command is written out here. It runs inside
  // the temporary directory so that a file wrongly named "-" would land where the check below
  // looks for it.
  const std::string command =
      "cd '" + dir_.path() + "' && env -u QT_QPA_PLATFORM -u DISPLAY " ORVANT_CLI " graph --data '" +
      test::MarketsDir() + "' --nets nets --out out --market SILVER" + " --svg - SILVER.DAT CRUDE.DAT";
  EXPECT_EQ(test::RunCommand(command, &out, &err), 0) << err;
  EXPECT_EQ(out.compare(0, 5, "<?xml"), 0) << out.substr(0, 40);
  EXPECT_FALSE(fs::exists(dir_ / "-"));
  // Every write to /dev/full fails as on a full disk. The picture is then lost, so the command
  // must report the error and not exit with 0.
  EXPECT_EQ(test::RunCommand("{ " + command + " > /dev/full; }", nullptr, &err), 1);
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
}

TEST_F(GraphCommandTest, AMarketOrPairNotAnalysedIsRefusedWithoutAPicture) {
  for (const std::string options : {"--market GOLD.DAT", "--correlation SILVER,GOLD"}) {
    std::string err;
    // The options are well formed and only the market is absent, hence status 1 and not the 2 of a
    // usage error.
    EXPECT_EQ(Graph(options + " --png '" + (dir_ / "none.png") + "'", &err), 1) << options;
    EXPECT_NE(err.find("GOLD"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "none.png"));
  }
}

TEST_F(GraphCommandTest, UsageErrorsComputeNothing) {
  const std::string png = " --png '" + (dir_ / "u.png") + "'";
  for (const std::string& options :
       std::vector<std::string>{"--market SILVER --correlation SILVER,CRUDE" + png, "--market SILVER",
                                "--market SILVER --series rsi,foo" + png, "--market SILVER --size 640" + png,
                                "--market SILVER --size 5x5" + png, "--correlation SILVER" + png,
                                "--correlation A,B --series pdi" + png, "--market SILVER --svg a.svg" + png}) {
    EXPECT_EQ(Graph(options), 2) << options;
  }
  EXPECT_FALSE(fs::exists(dir_ / "u.png"));
  // An empty output directory shows that the options were refused before the analysis wrote its
  // results.
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  // An unknown series is told with the names there are.
  std::string err;
  Graph("--market SILVER --series rsi,foo" + png, &err);
  EXPECT_NE(err.find("unknown series 'foo' in --series (known: pdi, ndi, adx, k, momentum, rsi, pctr, ma4, ma9, ma18, "
                     "neural, all)\n"),
            std::string::npos)
      << err;
}

// What the chart refuses as it paints is told after the road's messages, and the picture is
// written all the same; the refusal makes the exit status 1.
TEST_F(GraphCommandTest, APairWithoutACommonDayIsDrawnAndRefused) {
  // Graph names SILVER and CRUDE, so this test has its own data directory and command. Eighty
  // lines from 1993 and eighty from 1995 cannot overlap.
  fs::create_directory(dir_ / "data");
  test::WriteFile(dir_ / "data/EARLY.DAT", test::SyntheticMarket(80, 930101, 50.0, 1));
  test::WriteFile(dir_ / "data/LATE.DAT", test::SyntheticMarket(80, 950101, 50.0, 2));
  for (const char* market : {"EARLY", "LATE"})
    test::WriteFile(dir_ / "nets/" + market + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 0.0f, 2.0f)));
  std::string err;
  const int status =
      test::RunCommand("env -u QT_QPA_PLATFORM -u DISPLAY " + std::string(ORVANT_CLI) + " graph --data '" +
                           (dir_ / "data") + "' --nets '" + (dir_ / "nets") + "' --out '" + (dir_ / "out") +
                           "' --correlation EARLY,LATE --svg '" + (dir_ / "pair.svg") + "' EARLY.DAT LATE.DAT",
                       nullptr, &err);
  EXPECT_EQ(status, 1) << err;
  // The whole text is compared, which fixes the order: the three progress messages first, the
  // refusal last. The refusal names LATE first although the option gave EARLY first.
  EXPECT_EQ(err,
            "Pre-processing complete.\nCorrelation complete.\nNeural Nets Finished.\n"
            "LATE and EARLY have no day in common: their correlation cannot be measured.\n");
  EXPECT_NE(test::ReadFile(dir_ / "pair.svg").find("<svg"), std::string::npos);
}

}  // namespace
