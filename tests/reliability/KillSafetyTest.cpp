// The daily entry's rewrite killed at many moments: a child process adds a bar through file
// operations slowed down to small pieces with pauses between them (only this test program has
// them), and is killed with SIGKILL at moments spread over the whole add. The market file is
// always exactly the old one or exactly the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "base/SafeWrite.h"
#include "marketdata/DailyEntry.h"
#include "platform/Window.h"
#include "tests/reliability/FaultOps.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Writes in pieces of 1 KiB with a pause after each, so that a kill lands inside the writing.
class SlowOps : public FileOps {
 public:
  bool Write(int fd, const char* data, std::size_t size) override {
    constexpr std::size_t kPiece = 1024;
    for (std::size_t at = 0; at < size; at += kPiece) {
      if (!FileOps::Write(fd, data + at, std::min(kPiece, size - at))) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
};

// Forks a child that adds the bar to DATA/M.DAT with the slow operations; returns its pid.
pid_t StartAdd(const std::string& data) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  SlowOps slow;
  SetFileOps(&slow);
  RecordingPlatform platform;
  ProgramState state;
  state.Base_Path = data;
  state.PathBoxData.inputLineData = data;
  state.MarketName = "M.DAT";
  state.NewData = std::make_unique<DataList>(DataList{991231, 1, 2, 0.5f, 1.5f, nullptr});
  ::_exit(Added(AddNewData(state, platform).outcome) ? 0 : 1);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(KillSafety, TheMarketFileIsTheOldOrTheNewOneWheneverTheAddIsKilled) {
  test::TempDir data;
  const std::string file = data / "M.DAT";
  const std::string old = test::SyntheticMarket(3000);  // about 150 KiB: 150 slowed pieces

  // One add that runs to its end gives the new file and the length of the add.
  test::WriteFile(file, old);
  const Clock::time_point start = Clock::now();
  const int status = WaitFor(StartAdd(data.path()));
  const auto whole = Clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string added = test::ReadFile(file);
  ASSERT_NE(added, old);

  std::mt19937 random(20261222);
  constexpr int kTrials = 40;
  int sawOld = 0, sawNew = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    test::WriteFile(file, old);
    // Moments spread from the start to a little past the end, each shifted at random.
    const double share = (trial + std::uniform_real_distribution<double>(0, 1)(random)) / kTrials * 1.1;
    const auto moment = std::chrono::duration_cast<Clock::duration>(whole * share);
    const pid_t pid = StartAdd(data.path());
    std::this_thread::sleep_for(moment);
    ::kill(pid, SIGKILL);
    WaitFor(pid);
    const std::string now = test::ReadFile(file);
    ASSERT_TRUE(now == old || now == added) << "trial " << trial << ": a mixed file of " << now.size() << " bytes";
    (now == old ? sawOld : sawNew)++;
    // A kill before the rename may leave the temporary file; the market file never depends on it.
    for (const std::string& temp : test::TempFilesIn(data.path())) std::filesystem::remove(data / temp);
  }
  // The moments covered both sides of the rename.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
