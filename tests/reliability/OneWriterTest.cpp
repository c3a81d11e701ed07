// One writer at a time for a market file: concurrent add-bars, a writer that keeps the lock, and
// the lock across the rename of the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/FileLock.h"
#include "base/SafeWrite.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Holds the writer's lock of a file as another program would.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) { ::flock(fd_, LOCK_EX); }
  ~HeldLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

TEST(OneWriter, TwentyConcurrentAddBarsLeaveTwentyBars) {
  test::TempDir dir;
  test::WriteFile(dir / "GOLD.DAT", "930101 1 2 1 1\r\n");
  std::string script = "cd '" + dir.path() +
                       "' && for day in $(seq 10 29); do '" ORVANT_CLI
                       "' add-bar --data . GOLD.DAT 9303$day 1 2 1 1 >/dev/null || echo failed & done; wait";
  std::string out, err;
  ASSERT_EQ(test::RunCommand(script, &out, &err), 0) << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  std::string expected = "930101 1 2 1 1\r\n";
  for (int day = 10; day <= 29; ++day)
    expected += "9303" + std::to_string(day) + "    1.000000    2.000000    1.000000    1.000000\r\n";
  EXPECT_EQ(test::ReadFile(dir / "GOLD.DAT"), expected);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"GOLD.DAT"});  // no lock file beside it
}

TEST(OneWriter, AWriterThatKeepsTheLockMakesAddBarGiveUpAfterFiveSeconds) {
  test::TempDir dir;
  const char kGold[] = "930101 1 2 1 1\r\n";
  test::WriteFile(dir / "GOLD.DAT", kGold);
  HeldLock held(dir / "GOLD.DAT");
  std::string err;
  const auto start = Clock::now();
  EXPECT_EQ(
      test::RunCommand("'" ORVANT_CLI "' add-bar --data '" + dir.path() + "' GOLD.DAT 930102 1 2 1 1", nullptr, &err),
      1);
  const auto waited = Clock::now() - start;
  EXPECT_EQ(err, "GOLD.DAT is being changed by another program.\n");
  EXPECT_GE(waited, std::chrono::milliseconds(4900));
  EXPECT_LT(waited, std::chrono::seconds(15));
  EXPECT_EQ(test::ReadFile(dir / "GOLD.DAT"), kGold);
}

TEST(OneWriter, TheLockHoldsAcrossTheRenameOfTheFile) {
  test::TempDir dir;
  const std::string path = dir / "GOLD.DAT";
  test::WriteFile(path, "old\r\n");
  WriterLock first;
  ASSERT_EQ(first.Acquire(path), LockOutcome::Locked);
  std::thread writer([&first, &path] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ReplaceFile(path, "new\r\n", SyncPolicy::RenameOnly);
    first.Release();
  });
  // The second writer opened the old file and waits; once the first is done it must hold the
  // new file, not the old one that no name leads to any more.
  WriterLock second;
  EXPECT_EQ(second.Acquire(path), LockOutcome::Locked);
  writer.join();
  char text[8] = {};
  EXPECT_EQ(::pread(second.Descriptor(), text, sizeof text - 1, 0), 5);
  EXPECT_STREQ(text, "new\r\n");

  WriterLock third;
  EXPECT_EQ(third.Acquire(path, std::chrono::milliseconds(100)), LockOutcome::Busy);
  EXPECT_EQ(third.Acquire(dir / "NONE.DAT"), LockOutcome::Missing);
  EXPECT_EQ(third.Acquire(dir.path(), kWriterWait), LockOutcome::Failed);
  EXPECT_EQ(third.Failure().kind, ProblemKind::FileNotRead);
  EXPECT_EQ(third.Failure().file, dir.path());
  EXPECT_EQ(third.Failure().detail, "it is a directory");
}

}  // namespace
