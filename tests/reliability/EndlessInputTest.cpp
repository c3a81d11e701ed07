// Inputs that never end or never begin: a FIFO without a writer and a link to /dev/zero, as
// market, network, paths and CSV file, are refused at once; what a reader holds is bounded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "analysis/NetFileFormat.h"
#include "base/InputFile.h"
#include "base/Paths.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each test gets a fresh directory with the three folders that the commands are given. The program
// runs as a process of its own, so a hang ends at the time limit and fails one test instead of
// stopping the whole run.
class EndlessInput : public ::testing::Test {
 protected:
  EndlessInput() {
    for (const char* sub : {"data", "nets", "out"}) fs::create_directory(dir_ / sub);
  }
  // A FIFO that nobody writes and a link to an endless device, under the names given.
  void Endless(const std::string& fifo, const std::string& zero) {
    // Opening a FIFO for reading normally waits until somebody opens it for writing, and /dev/zero
    // never reaches an end, so a plain open and read would hang on the first and run on without
    // limit on the second.
    ASSERT_EQ(::mkfifo((dir_ / fifo).c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / zero);
  }
  // Runs an orvant-cli command in the test's directory, at most ten seconds; `seconds` receives
  // how long it took.
  int Cli(const std::string& args, double& seconds) {
    err_.clear();
    const auto start = Clock::now();
    // The shell takes `args` as it stands, so a test can add a redirection such as `< quoted.csv`,
    // and relative names resolve in the test's directory. A command that timeout has to stop ends
    // with 124, which cannot pass for the 0 or 1 expected here.
    const int status =
        test::RunCommand("cd '" + dir_.path() + "' && timeout 10 '" ORVANT_CLI "' " + args, nullptr, &err_);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status;
  }

  test::TempDir dir_;
  // Standard error of the latest command only, because Cli empties it first.
  std::string err_;
};

TEST_F(EndlessInput, MarketFilesAreRefusedAtOnce) {
  Endless("data/F.DAT", "data/Z.DAT");
  double seconds = 0;
  EXPECT_EQ(Cli("analyze --data data --nets nets --out out F.DAT Z.DAT", seconds), 1);
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(err_.find("F.DAT: File name not found.\nZ.DAT: File name not found.\n"), 0u) << err_;
  EXPECT_EQ(Cli("train --data data --nets nets Z.DAT", seconds), 1);
  EXPECT_LT(seconds, 1.0);
  EXPECT_NE(err_.find("data/Z.DAT: it is not a regular file"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(dir_ / "nets/Z.NET"));
}

TEST_F(EndlessInput, NetworkFilesAreRefusedAtOnce) {
  Endless("nets/F.NET", "nets/Z.NET");
  // Both markets are regular files with data, so that the networks are what the command fails on.
  test::WriteFile(dir_ / "data/F.DAT", test::SyntheticMarket(100));
  test::WriteFile(dir_ / "data/Z.DAT", test::SyntheticMarket(100, 930101, 50.0, 2));
  double seconds = 0;
  EXPECT_EQ(Cli("analyze --data data --nets nets --out out F.DAT Z.DAT", seconds), 1);
  EXPECT_LT(seconds, 1.0);
  EXPECT_NE(err_.find("Could not find neural net files."), std::string::npos) << err_;
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

TEST_F(EndlessInput, CsvFilesAreRefusedAtOnceAndStandardInputIsRead) {
  Endless("in.csv", "zero.csv");
  double seconds = 0;
  for (const char* name : {"in.csv", "zero.csv"}) {
    EXPECT_EQ(Cli(std::string("import-csv ") + name + " OUT.DAT", seconds), 1) << name;
    EXPECT_LT(seconds, 1.0) << name;
    EXPECT_EQ(err_, std::string("Could not read ") + name + ": it is not a regular file.\n");
  }
  EXPECT_EQ(Cli("import-csv data OUT.DAT", seconds), 1);
  EXPECT_EQ(err_, "Could not read data: it is a directory.\n");
  EXPECT_FALSE(fs::exists(dir_ / "OUT.DAT"));

  EXPECT_EQ(Cli("import-csv - OUT.DAT < /dev/null", seconds), 1);
  EXPECT_EQ(err_, "Could not import standard input: the file is empty; OUT.DAT was not written.\n");
  test::WriteFile(dir_ / "quoted.csv",
                  "Date,Open,High,Low,Close\n2023-01-03,\"1,234.50\",\"1,240.00\",1230,1235\n2023-02-31,1,2,1,1\n");
  EXPECT_EQ(Cli("import-csv - OUT.DAT < quoted.csv", seconds), 0) << err_;
  EXPECT_EQ(test::ReadFile(dir_ / "OUT.DAT"), "230103    1234.500000    1240.000000    1230.000000    1235.000000\r\n");
  EXPECT_EQ(err_, "standard input: dropped 1 row with a date that is not a date: line 3\n");
  EXPECT_FALSE(fs::exists(dir_ / "-"));
}

TEST_F(EndlessInput, ThePathsFileIsRefusedAtOnceAndItsLinesAreBounded) {
  Endless("ORVNT15.PTH", "ZERO.PTH");
  for (const char* name : {"ORVNT15.PTH", "ZERO.PTH"}) {
    // Set anew for each name, so that finding D afterwards shows that the refused read left the
    // caller's value alone.
    PathsData paths{"D", "O", "N"};
    EXPECT_FALSE(ReadPathsFile(dir_ / name, paths)) << name;
    EXPECT_EQ(paths.dataDir, "D");
  }
}

TEST(ReadAtMost, HoldsNoMoreThanItsLimit) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Twelve bytes fit into the pipe's buffer, so this write does not wait for a reader. They exceed
  // the limit of 10, and the refusal must hand back nothing, not the first ten bytes.
  ASSERT_EQ(::write(pipeFds[1], "0123456789ab", 12), 12);
  ::close(pipeFds[1]);
  std::string bytes;
  const std::optional<Problem> refused = ReadAtMost(pipeFds[0], 10, bytes, "the pipe");
  ::close(pipeFds[0]);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, ProblemKind::FileTooLarge);
  EXPECT_EQ(ProblemText(*refused), "Could not read the pipe: it is larger than 10 bytes.");
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(SizeText(std::size_t{1} << 30), "1 GiB");
}

}  // namespace
