// The daily entry's rewrite killed at every step: a child process adds a bar through file
// operations cut into small steps (a write goes in pieces of 1 KiB; only this test program has
// them), and before each step it waits for the test's word to go on. The test lets it take a
// chosen number of steps and kills it with SIGKILL while it waits, so that every step of the
// add, the last ones around the rename included, is a moment of the kill however busy the
// machine is. The market file is always exactly the old one or exactly the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "base/SafeWrite.h"
#include "marketdata/DailyEntry.h"
#include "platform/Window.h"
#include "tests/reliability/FaultOps.h"
#include "tests/support/TestSupport.h"

namespace {

// The child's operations: each step is announced on `report` and taken when the test answers
// on `go`; once the test has closed `go`, the steps go on without waiting.
class PacedOps : public FileOps {
 public:
  PacedOps(int report, int go) : report_(report), go_(go) {}

  int CreateTemp(int dir, std::string& name) override {
    Step();
    return FileOps::CreateTemp(dir, name);
  }
  bool Write(int fd, const char* data, std::size_t size) override {
    constexpr std::size_t kPiece = 1024;
    for (std::size_t at = 0; at < size; at += kPiece) {
      Step();
      if (!FileOps::Write(fd, data + at, std::min(kPiece, size - at))) return false;
    }
    return true;
  }
  bool Sync(int fd) override {
    Step();
    return FileOps::Sync(fd);
  }
  bool Close(int fd) override {
    Step();
    return FileOps::Close(fd);
  }
  // A step after the rename too: the moment between the rename and the end of the add.
  bool Rename(int dir, const std::string& from, const std::string& to) override {
    Step();
    const bool renamed = FileOps::Rename(dir, from, to);
    Step();
    return renamed;
  }

 private:
  void Step() {
    const char step = '.';
    while (::write(report_, &step, 1) < 0 && errno == EINTR) {
    }
    char answer = 0;
    while (::read(go_, &answer, 1) < 0 && errno == EINTR) {
    }
  }

  int report_, go_;
};

struct Child {
  pid_t pid = -1;
  int steps = -1;  // the child's announcements, read by the test
  int go = -1;     // the test's answers
};

// Forks a child that adds the bar to DATA/M.DAT with the paced operations.
Child StartAdd(const std::string& data) {
  int steps[2], go[2];
  if (::pipe(steps) != 0 || ::pipe(go) != 0) return {};
  const pid_t pid = ::fork();
  if (pid != 0) {
    ::close(steps[1]);
    ::close(go[0]);
    return {pid, steps[0], go[1]};
  }
  ::close(steps[0]);
  ::close(go[1]);
  PacedOps paced(steps[1], go[0]);
  SetFileOps(&paced);
  RecordingPlatform platform;
  ProgramState state;
  state.Base_Path = data;
  state.paths.dataDir = data;
  state.MarketName = "M.DAT";
  state.NewData = std::make_unique<DataList>(DataList{991231, 1, 2, 0.5f, 1.5f, nullptr});
  ::_exit(Added(AddNewData(state, platform).outcome) ? 0 : 1);
}

// Waits for the child's next announcement; false when it has ended instead.
bool NextStep(const Child& child) {
  char step = 0;
  ssize_t got;
  while ((got = ::read(child.steps, &step, 1)) < 0 && errno == EINTR) {
  }
  return got == 1;
}

void Go(const Child& child) {
  const char answer = '.';
  while (::write(child.go, &answer, 1) < 0 && errno == EINTR) {
  }
}

// Lets the child take `steps` steps and kills it once it waits before the next one (or has
// ended); returns its wait status.
int RunFor(const Child& child, int steps) {
  bool running = true;
  for (int taken = 0; taken < steps && (running = NextStep(child)); ++taken) Go(child);
  if (running) NextStep(child);
  ::kill(child.pid, SIGKILL);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(child.steps);
  ::close(child.go);
  return status;
}

// The steps of a whole add: the child runs to its end, each announcement answered.
int CountSteps(const Child& child, int& status) {
  int steps = 0;
  for (; NextStep(child); ++steps) Go(child);
  status = RunFor(child, 0);
  return steps;
}

TEST(KillSafety, TheMarketFileIsTheOldOrTheNewOneWheneverTheAddIsKilled) {
  test::TempDir data;
  const std::string file = data / "M.DAT";
  const std::string old = test::SyntheticMarket(3000);  // about 150 KiB: 150 pieces

  // One add that runs to its end gives the new file and the number of its steps.
  test::WriteFile(file, old);
  int status = 0;
  const int steps = CountSteps(StartAdd(data.path()), status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(steps, 150);
  const std::string added = test::ReadFile(file);
  ASSERT_NE(added, old);

  // Killed before each step in turn, and once more after the last one.
  int sawOld = 0, sawNew = 0;
  for (int taken = 0; taken <= steps; ++taken) {
    test::WriteFile(file, old);
    RunFor(StartAdd(data.path()), taken);
    const std::string now = test::ReadFile(file);
    ASSERT_TRUE(now == old || now == added)
        << "killed after " << taken << " steps: a mixed file of " << now.size() << " bytes";
    (now == old ? sawOld : sawNew)++;
    // A kill before the rename may leave the temporary file; the market file never depends on it.
    for (const std::string& temp : test::TempFilesIn(data.path())) std::filesystem::remove(data / temp);
  }
  // The file is new once the rename, the step before the last, is taken.
  EXPECT_EQ(sawNew, 2);
  EXPECT_EQ(sawOld, steps - 1);
}

}  // namespace
