#pragma once
// Helpers shared by the tests: temporary directories, files, the current directory, a fresh
// program state with a recording platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ProgramState.h"
#include "platform/recording/RecordingPlatform.h"

namespace test {

// The tests' temporary root: $TMPDIR, else /tmp.
std::string TempRoot();
// A temporary root that a user other than the owner can reach: the tests' own when it can be,
// else /tmp (a checkout in a private home directory keeps the other user out of the first).
std::string TempRootOthersCanReach();

// A fresh directory under $TMPDIR, removed with everything in it at the end of the test.
class TempDir {
 public:
  // Under `root`; by default the tests' temporary root ($TMPDIR, else /tmp).
  explicit TempDir(const std::string& root = TempRoot());
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes a directory current for as long as it lives, then restores the previous one.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
std::string Cwd();
// The directory of the real market files (data/markets unless the build was configured with
// another ORVANT_MARKETS_DIR), and the files it holds.
std::string MarketsDir();
extern const std::vector<std::string> kRealMarkets;
// Success when every real market file is there; otherwise a failure that says where it looked.
// A test that needs the data asserts it: the data is part of the tree, so its absence is a fault.
::testing::AssertionResult RealMarketsPresent();
std::string FixturesDir();

// A program state in which the loading half of PreProcess Data ran on the market files `names`
// of the data directory `dir`, in that order, with the problems it met. The current directory
// is as before.
struct LoadedMarkets {
  LoadedMarkets(const std::string& dir, const std::vector<std::string>& names);
  ProgramState state;
  Problems problems;
};

// The dates of a record's data rows, and the dates first to last: what a loaded window holds.
std::vector<float> Dates(const AnalData& record);
std::vector<float> DateRange(int first, int last);

// A market file of `lines` daily bars in the daily-entry format (CR LF ends), with prices that
// move so that every indicator is defined; `firstDate` as yymmdd, one day apart.
std::string SyntheticMarket(int lines, unsigned firstDate = 930101, double start = 100.0, int seed = 1);

// A CSV export of `days` daily bars of the same prices, headed Date,Open,High,Low,Close: 28
// days a month, 12 months a year from January 1 of `firstYear` (dates as YYYY-MM-DD).
std::string SameBarsCsv(int days, int firstYear);

// Whether a user other than the owner may pass through every directory above `path` (and reach
// `path` itself): what a test that runs a child as another user needs of its files and programs.
bool OthersCanReach(const std::string& path);

// Runs a command line through the shell; returns its exit status, fills stdout/stderr.
int RunCommand(const std::string& command, std::string* out = nullptr, std::string* err = nullptr);

}  // namespace test
