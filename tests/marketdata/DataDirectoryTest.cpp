// A configured directory that cannot be entered never lets a file of the same name in the
// directory that stayed current be taken in its place.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ProgramState.h"
#include "marketdata/MarketFile.h"
#include "tests/support/TestSupport.h"

namespace {

struct LoadCase {
  const char* what;
  MarketLoadWay way;
  unsigned threads;
};

TEST(DataDirectory, AMissingDataDirectoryLoadsNoFileOfTheSameNameFromElsewhere) {
  const LoadCase cases[] = {{"plain", MarketLoadWay::Plain, 1},
                            {"fast, one thread", MarketLoadWay::Fast, 1},
                            {"fast, read ahead", MarketLoadWay::Fast, 3}};
  for (const LoadCase& c : cases) {
    test::TempDir base;
    test::WriteFile(base / "GOLD.DAT", test::SyntheticMarket(80));  // not the data directory's
    test::ScopedCwd cwd(base.path());
    ProgramState state;
    state.paths.dataDir = base / "gone";
    SetMarketList(state, {"GOLD.DAT"});
    const Problems problems = LoadMarketFiles(state, c.way, c.threads);
    EXPECT_EQ(ProblemTexts(problems), std::vector<std::string>{"File name not found."}) << c.what;
    EXPECT_EQ(state.Head, nullptr) << c.what;
    EXPECT_EQ(state.HeadFile, nullptr) << c.what;
  }
}

TEST(DataDirectory, WithNoDataDirectoryNamedTheFilesAreThoseOfTheCurrentDirectory) {
  test::TempDir base;
  test::WriteFile(base / "GOLD.DAT", test::SyntheticMarket(80));
  test::ScopedCwd cwd(base.path());
  ProgramState state;
  SetMarketList(state, {"GOLD.DAT"});
  EXPECT_TRUE(LoadMarketFiles(state).empty());
  ASSERT_NE(state.HeadFile, nullptr);
  EXPECT_EQ(DataRows(*state.HeadFile), 60);
}

}  // namespace
