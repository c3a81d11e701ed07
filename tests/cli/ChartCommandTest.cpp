/*
 * Runs the chart command as a separate process and judges it by its exit status, its error text
 * and the picture file it leaves. The fixture gives each test a fresh temporary directory holding
 * one network file, and both tests go through the same helper to build the command line. One test
 * reads a successful picture's header; the other walks a table of refusals, with status 1 or 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// orvant-cli chart on the real market SILVER, with a network of zero weights.
class ChartCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef ORVANT_HAVE_QT
    // GTEST_SKIP returns from SetUp, and the test body is then not run, so nothing below needs Qt
    // guards.
    GTEST_SKIP() << "built without Qt: orvant-cli chart has nothing to paint with";
#endif
    ASSERT_TRUE(test::RealMarketsPresent());
    fs::create_directory(dir_ / "nets");
    test::WriteFile(dir_ / "nets/SILVER.NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 0.0f, 2.0f)));
  }
  int Chart(const std::string& options, std::string* err = nullptr) {
    std::string ignored;
    // Both variables are unset so that the result does not depend on the display or Qt platform of
    // whoever runs the tests.
    return test::RunCommand("env -u QT_QPA_PLATFORM -u DISPLAY " + std::string(ORVANT_CLI) + " chart --data '" +
                                test::MarketsDir() + "' " + options,
                            nullptr, err ? err : &ignored);
  }
  std::string Out(const std::string& name) const { return dir_ / name; }
  test::TempDir dir_;
};

TEST_F(ChartCommandTest, WritesThePictureAtItsSizeWithEveryOverlayAndPane) {
  std::string err;
  ASSERT_EQ(Chart("--nets '" + (dir_ / "nets") +
                      "' --overlay ma4,ma9,ma18,neural,stop --panes rsi,k,r,adx,momentum,neural --verdicts "
                      "--compare CRUDE.DAT --log --style ohlc --size 800x600 --png '" +
                      Out("c.png") + "' SILVER.DAT",
                  &err),
            0)
      << err;
  const std::string png = test::ReadFile(Out("c.png"));
  // Bytes 16 to 23 of a PNG hold width and height, big-endian, four bytes each; this keeps the
  // indexing below in bounds.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The two low bytes suffice below 65536: 800 is 3 * 256 + 32. The casts keep bytes above 127
  // from turning negative.
  EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), 800);
  EXPECT_EQ(static_cast<unsigned char>(png[22]) << 8 | static_cast<unsigned char>(png[23]), 600);
}

TEST_F(ChartCommandTest, RefusalsAndUsageErrorsHaveTheirStatusesAndWriteNothing) {
  struct Case {
    std::string options;
    int status;
    std::string message;
  };
  const std::string png = " --png '" + Out("x.png") + "' ";
  const std::vector<Case> cases = {
      {png + "NONE.DAT", 1, "NONE.DAT"},
      {png + "--panes neural SILVER.DAT", 1, "SILVER.NET"},
      {png + "--from 2040-01-01 SILVER.DAT", 1, "SILVER.DAT: no day"},
      {png + "--compare NONE.DAT SILVER.DAT", 1, "NONE.DAT"},
      {png + "--panes rsi,foo SILVER.DAT", 2, "unknown name 'foo' in --panes"},
      {png + "--style bars SILVER.DAT", 2, "--style takes candles, ohlc or line"},
      {png + "--size 10x10 SILVER.DAT", 2, "--size needs WxH"},
      {png + "--from 2023-02-01 --to 2023-01-01 SILVER.DAT", 2, "--from lies after --to"},
      {png + "SILVER.DAT CRUDE.DAT", 2, "give one market FILE"},
      {png + "../SILVER.DAT", 2, "bare file name"},
      {"SILVER.DAT", 2, "give one of --png OUT"},
      {png + "--nets '" + Out("missing") + "' SILVER.DAT", 2, "no such directory"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Chart(c.options, &err), c.status) << c.options;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.options << ": " << err;
    // The cases share one directory, so a picture written by one would fail the later ones too.
    EXPECT_FALSE(fs::exists(Out("x.png"))) << c.options;
  }
}

}  // namespace
