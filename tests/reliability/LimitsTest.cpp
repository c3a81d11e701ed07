// orvant-cli under the system's limits: a file size limit, too few file descriptors, a closed
// pipe, a working directory deeper than PATH_MAX. Each write that fails says which file and why,
// leaves the old file as it was and no temporary behind, and the status is 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/SafeWrite.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kCli = "'" ORVANT_CLI "'";
const char kMarkets[] = "ALPHA.DAT BETA.DAT DELTA.DAT GAMMA.DAT OMEGA.DAT SIGMA.DAT";

int Temporaries(const std::string& dir) {
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (IsTemporaryName(entry.path().filename().string())) ++found;
  return found;
}

class Limits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::RunCommand(kCli + " sample '" + (dir_ / "ws") + "'"), 0);
    ws_ = dir_ / "ws";
  }
  // Runs a bash script in the workspace; returns its status.
  int Bash(const std::string& script) {
    test::WriteFile(dir_ / "script.sh", "cd '" + ws_ + "' || exit 99\ncli=" + kCli + "\n" + script + "\n");
    return test::RunCommand("bash '" + (dir_ / "script.sh") + "'", &out_, &err_);
  }
  test::TempDir dir_;
  std::string ws_, out_, err_;
};

TEST_F(Limits, AFileSizeLimitFailsTheWriteNamingTheFileAndKeepsTheOldOne) {
  test::WriteFile(ws_ + "/big.csv", test::SameBarsCsv(1000, 2001));
  struct Case {
    const char* command;
    const char* file;     // the file written, in the workspace
    const char* message;  // what standard error holds
  };
  const std::vector<Case> cases = {
      {"$cli analyze --data data --nets nets --out out --json run.json ", "run.json",
       "Could not write run.json: File too large.\n"},
      {"$cli add-bar --data data ALPHA.DAT 991231 1 2 1 1.5", "data/ALPHA.DAT",
       "Could not write market file ALPHA.DAT: File too large. The file was not changed.\n"},
      {"$cli import-csv big.csv data/ALPHA.DAT", "data/ALPHA.DAT", "Could not write data/ALPHA.DAT: File too large.\n"},
  };
  test::WriteFile(ws_ + "/run.json", "old");
  for (const Case& c : cases) {
    const std::string old = test::ReadFile(ws_ + "/" + c.file);
    std::string command = c.command;
    if (command.find("analyze") != std::string::npos) command += kMarkets;
    EXPECT_EQ(Bash("ulimit -f 8; " + command), 1) << c.command;
    EXPECT_NE(err_.find(c.message), std::string::npos) << c.command << "\n" << err_;
    EXPECT_EQ(test::ReadFile(ws_ + "/" + c.file), old) << c.command;
    EXPECT_EQ(Temporaries(ws_), 0) << c.command;
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// In the optimised build of scripts/test: the sanitizers' runtime needs descriptors of its own
// (and reports false type errors without them).
TEST_F(Limits, TooFewFileDescriptorsAreTheReasonOfTheMessage) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need file descriptors of their own";
  // Three descriptors are standard input, output and error: the fourth opens one file at a time.
  // Whatever else the test's runner left open is closed first (bash's own script descriptor,
  // 255, is closed on exec).
  const std::string closeInherited =
      "for fd in /proc/$$/fd/*; do n=${fd##*/}; if [ $n -gt 2 ] && [ $n -ne 255 ]; then eval \"exec $n>&-\"; fi; "
      "done; ";
  // Which step runs out first depends on the loader's reading ahead: a market file that does not
  // open, or a report file (its directory and its temporary take two descriptors). Either says why.
  EXPECT_EQ(Bash(closeInherited + "ulimit -n 4; $cli analyze --data data --nets nets --out out ALPHA.DAT BETA.DAT"), 1);
  EXPECT_TRUE(err_.find(".DAT: File name not found. (Too many open files)\n") != std::string::npos ||
              err_.find("Could not write report file ALPHA.OUT. (Too many open files)\n") != std::string::npos)
      << err_;
  for (const char* bare : {"File name not found.\n", ".OUT.\n"}) EXPECT_EQ(err_.find(bare), std::string::npos) << err_;
  const std::string old = test::ReadFile(ws_ + "/data/ALPHA.DAT");
  EXPECT_EQ(Bash(closeInherited + "ulimit -n 4; $cli add-bar --data data ALPHA.DAT 991231 1 2 1 1.5"), 1);
  EXPECT_NE(err_.find("ALPHA.DAT: Too many open files"), std::string::npos) << err_;
  EXPECT_EQ(test::ReadFile(ws_ + "/data/ALPHA.DAT"), old);
}

TEST_F(Limits, AClosedPipeIsAFailureToWriteStandardOutput) {
  ASSERT_EQ(test::RunCommand(kCli + " analyze --data '" + ws_ + "/data' --nets '" + ws_ + "/nets' --out '" + ws_ +
                                 "/out' --json - " + kMarkets,
                             &out_, &err_),
            0);
  ASSERT_GT(out_.size(), 65536u) << "the output must be larger than a pipe's buffer";
  for (const std::string& command : {std::string("$cli analyze --data data --nets nets --out out --json - ") + kMarkets,
                                     std::string("$cli backtest --data data --nets nets --json - ALPHA.DAT")}) {
    EXPECT_EQ(Bash(command + " | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}"), 1) << command;
    EXPECT_NE(err_.find("orvant-cli: could not write standard output: Broken pipe.\n"), std::string::npos)
        << command << "\n"
        << err_;
  }
}

TEST_F(Limits, AWorkingDirectoryDeeperThanPathMaxServesAbsolutePaths) {
  // Made a level at a time: no single path to it may be longer than PATH_MAX.
  const std::string go = "for level in $(seq 45); do mkdir -p " + std::string(100, 'd') + " && cd " +
                         std::string(100, 'd') + " || exit 99; done; ";
  EXPECT_EQ(Bash(go + "$cli analyze --data '" + ws_ + "/data' --nets '" + ws_ + "/nets' --out '" + ws_ +
                 "/out' --json '" + ws_ + "/run.json' ALPHA.DAT"),
            0)
      << err_;
  EXPECT_TRUE(fs::exists(ws_ + "/run.json"));
  EXPECT_EQ(Bash(go + "$cli add-bar --data '" + ws_ + "/data' ALPHA.DAT 991231 1 2 1 1.5"), 0) << err_;
  // A relative output path needs the working directory's name: too long.
  EXPECT_EQ(Bash(go + "$cli analyze --data '" + ws_ + "/data' --nets '" + ws_ + "/nets' --out '" + ws_ +
                 "/out' --json run.json ALPHA.DAT"),
            1);
  EXPECT_NE(err_.find("Could not write run.json: File name too long.\n"), std::string::npos) << err_;
}

// Runs in the optimised build of scripts/test: a sanitizer reserves more address space than any
// limit leaves.
TEST_F(Limits, AnAddressSpaceLimitStopsTheCommandWithAMessage) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
  // A market file of 400 MB (a hole: no disk is used) that the commands would read whole.
  ASSERT_EQ(Bash("truncate -s 400M data/HUGE.DAT && cp nets/ALPHA.NET nets/HUGE.NET"), 0);
  const std::string oldNet = test::ReadFile(ws_ + "/nets/HUGE.NET");
  // The smallest limit (in KiB) under which the program starts at all.
  std::string limit;
  for (const char* kib : {"150000", "200000", "250000", "300000"})
    if (Bash(std::string("ulimit -v ") + kib + "; $cli --version") == 0) {
      limit = kib;
      break;
    }
  ASSERT_FALSE(limit.empty()) << "orvant-cli does not start under 300 MB of address space: " << err_;
  for (const char* command : {"$cli train --data data --nets nets HUGE.DAT",
                              "$cli backtest --data data --nets nets --json bt.json HUGE.DAT"}) {
    EXPECT_EQ(Bash("ulimit -v " + limit + "; " + command), 1) << command;
    EXPECT_NE(err_.find("orvant-cli: out of memory; the command was stopped.\n"), std::string::npos) << command << "\n"
                                                                                                     << err_;
  }
  EXPECT_EQ(test::ReadFile(ws_ + "/nets/HUGE.NET"), oldNet);
  EXPECT_FALSE(fs::exists(ws_ + "/bt.json"));
  EXPECT_EQ(Temporaries(ws_), 0);
}

TEST_F(Limits, AFailedSampleIsTakenUpByItsRetry) {
  EXPECT_EQ(Bash("ulimit -f 30; $cli sample again"), 1);
  EXPECT_NE(err_.find("orvant-cli sample: could not write again/data/"), std::string::npos) << err_;
  EXPECT_EQ(Bash("$cli sample again"), 0) << err_;
  EXPECT_EQ(test::ReadFile(ws_ + "/again/data/ALPHA.DAT"), test::ReadFile(ws_ + "/data/ALPHA.DAT"));
  EXPECT_TRUE(fs::exists(ws_ + "/again/ORVNT15.PTH"));
  // A finished workspace, or one holding anything but what a sample writes, is not written over.
  EXPECT_EQ(Bash("$cli sample again"), 1);
  EXPECT_NE(err_.find("again is not an empty directory; nothing was written"), std::string::npos) << err_;
  EXPECT_EQ(Bash("mkdir -p other/data && echo mine > other/data/ALPHA.DAT && $cli sample other"), 1);
  EXPECT_EQ(test::ReadFile(ws_ + "/other/data/ALPHA.DAT"), "mine\n");
}

TEST_F(Limits, MessagesShowPathsAsTheUserGaveThem) {
  EXPECT_EQ(Bash("$cli analyze --data data --nets nets --out out --json missing/run.json ALPHA.DAT"), 1);
  EXPECT_NE(err_.find("Could not write missing/run.json: No such file or directory.\n"), std::string::npos) << err_;
  EXPECT_EQ(Bash("$cli backtest --data data --nets nets --json missing/bt.json ALPHA.DAT"), 1);
  EXPECT_NE(err_.find("Could not write missing/bt.json: No such file or directory.\n"), std::string::npos) << err_;
  EXPECT_EQ(Bash("$cli graph --data data --nets nets --out out --market ALPHA --png missing/a.png ALPHA.DAT"), 1);
  EXPECT_NE(err_.find("Could not write missing/a.png: No such file or directory.\n"), std::string::npos) << err_;
}

// "--" ends the options of every command: what follows is taken as names, never as options.
TEST_F(Limits, TwoDashesEndTheOptionsOfEveryCommand) {
  const std::vector<std::string> commands = {
      "$cli train --epochs 2 --data data --nets nets2 -- ALPHA.DAT",
      "$cli add-bar --data data -- ALPHA.DAT 991231 1 2 1 1.5",
      "$cli analyze --data data --nets nets --out out -- ALPHA.DAT",
      "$cli backtest --data data --nets nets -- ALPHA.DAT",
      "$cli import-csv -- data/ALPHA.DAT -out.DAT",
      "$cli sample -- --workspace",
  };
  for (const std::string& command : commands) {
    const int status = Bash(command);
    EXPECT_EQ(err_.find("unknown option"), std::string::npos) << command << "\n" << err_;
    EXPECT_NE(status, 2) << command << "\n" << err_;
  }
  EXPECT_TRUE(fs::exists(ws_ + "/nets2/ALPHA.NET"));
  EXPECT_TRUE(fs::exists(ws_ + "/--workspace/ORVNT15.PTH"));
}

}  // namespace
