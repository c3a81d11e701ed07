/*
 * Runs the sample command of orvant-cli in a temporary directory and checks the workspace it
 * makes: the listing of each folder, the market files byte for byte, the paths file, and a network
 * that a separate run of train must reproduce. A second test checks that a directory in use is
 * refused and left as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "marketdata/SyntheticMarkets.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// `args` reaches the shell as it stands, so a caller quotes any path in it; a relative directory
// is taken from `cwd`.
int Sample(const std::string& cwd, const std::string& args, std::string* out, std::string* err) {
  return test::RunCommand("cd '" + cwd + "' && '" ORVANT_CLI "' sample " + args, out, err);
}

// Lists files and directories of `dir` itself, not of its subdirectories. The iterator promises no
// order, so the names are sorted before they are compared.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SampleCommand, WritesAReadyWorkspaceWithAbsolutePaths) {
  test::TempDir base;
  std::string out, err;
  ASSERT_EQ(Sample(base.path(), "ws", &out, &err), 0) << err;
  const std::string ws = base / "ws";
  EXPECT_EQ(Names(ws), (std::vector<std::string>{"ORVNT15.PTH", "data", "nets", "out"}));
  const std::vector<std::string> markets = {"ALPHA", "BETA", "DELTA", "GAMMA", "OMEGA", "SIGMA"};
  std::vector<std::string> dat, net;
  // Each network with the record of its training beside it.
  for (const std::string& m : markets)
    dat.push_back(m + ".DAT"), net.push_back(m + ".NET"), net.push_back(m + ".NET.range");
  // Both lists are already in sorted order: the markets are alphabetical, and ALPHA.NET comes
  // before ALPHA.NET.range because it is a prefix of it.
  EXPECT_EQ(Names(ws + "/data"), dat);
  EXPECT_EQ(Names(ws + "/nets"), net);
  EXPECT_TRUE(Names(ws + "/out").empty());
  for (const SyntheticMarket& market : SampleMarkets())
    EXPECT_EQ(test::ReadFile(ws + "/data/" + market.fileName), MarketFileText(market.bars));

  PathsData paths;
  ASSERT_TRUE(ReadPathsFile(ws + "/ORVNT15.PTH", paths));
  EXPECT_EQ(paths.dataDir, ws + "/data");
  EXPECT_EQ(paths.outputDir, ws + "/out");
  EXPECT_EQ(paths.netsDir, ws + "/nets");
  // The parsed fields alone would not show the form of the file, so the bytes are checked too:
  // data, out, nets, each line ended by CR LF.
  EXPECT_EQ(test::ReadFile(ws + "/ORVNT15.PTH"), ws + "/data\r\n" + ws + "/out\r\n" + ws + "/nets\r\n");
  for (const std::string& m : markets) EXPECT_NE(out.find(m + ".DAT: 723 samples"), std::string::npos) << m;
  // The paths file names the directories by absolute paths; the message names DIR as given.
  EXPECT_NE(out.find("Workspace ready in ws: "), std::string::npos) << out;

  // The nets are those `train` makes with its defaults: the same bytes.
  std::string trainOut;
  // ALPHA is trained alone into another directory. Equal bytes show that a network depends neither
  // on the directory nor on the other markets trained in the same run.
  ASSERT_EQ(
      test::RunCommand("'" ORVANT_CLI "' train --data '" + ws + "/data' --nets '" + base.path() + "/again' ALPHA.DAT",
                       &trainOut, &err),
      0)
      << err;
  EXPECT_EQ(test::ReadFile(base / "again/ALPHA.NET"), test::ReadFile(ws + "/nets/ALPHA.NET"));
}

TEST(SampleCommand, RefusesADirectoryThatHoldsAnythingAndChangesNothing) {
  test::TempDir base;
  test::WriteFile(base / "notes.txt", "mine");
  std::string out, err;
  EXPECT_EQ(Sample(base.path(), "'" + base.path() + "'", &out, &err), 1);
  EXPECT_NE(err.find("is not an empty directory; nothing was written"), std::string::npos) << err;
  EXPECT_EQ(Names(base.path()), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(test::ReadFile(base / "notes.txt"), "mine");
  // A plain file in place of the directory is refused with the same status 1; no directory or two
  // of them are usage errors, with status 2.
  EXPECT_EQ(Sample(base.path(), "notes.txt", &out, &err), 1);
  EXPECT_EQ(Sample(base.path(), "", &out, &err), 2);
  EXPECT_EQ(Sample(base.path(), "a b", &out, &err), 2);
}

}  // namespace
