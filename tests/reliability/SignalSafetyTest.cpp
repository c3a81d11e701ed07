// SIGTERM, SIGINT and SIGHUP sent to every writer of orvant-cli in the middle of its writes. The
// test watches the writer's directories and sends the signal the moment the writer has created
// its N-th temporary file, N going from 1 up, so that the signal meets the write itself rather
// than the reading before it. After each signal every output file is exactly the old one (or
// still missing) or exactly the one an uninterrupted run writes, and no temporary is left. The
// figures go to standard output (docs/reliability.md quotes them).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/SafeWrite.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using Contents = std::map<std::string, std::optional<std::string>>;  // path -> content (none: missing)

// Every regular file below `dir`, and the temporaries among them.
Contents Snapshot(const std::string& dir) {
  Contents files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().string()] = test::ReadFile(entry.path().string());
  return files;
}
int Temporaries(const std::string& dir) {
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (IsTemporaryName(entry.path().filename().string())) ++found;
  return found;
}

// Watches a directory tree for new temporaries, the directories made meanwhile included.
class TemporaryWatch {
 public:
  explicit TemporaryWatch(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    Add(dir);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_directory()) Add(entry.path().string());
  }
  ~TemporaryWatch() { ::close(fd_); }
  // Waits until `count` temporaries were created in all, or `pid` ended; true for the first.
  bool WaitFor(int count, pid_t pid) {
    while (seen_ < count) {
      pollfd wait{fd_, POLLIN, 0};
      ::poll(&wait, 1, 5);
      alignas(inotify_event) char buffer[8192];
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; got > 0 && at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len > 0 ? event->name : "";
        if ((event->mask & IN_ISDIR) != 0)
          Add(dirs_[event->wd] + "/" + name);
        else if (IsTemporaryName(name))
          ++seen_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      if (seen_ < count && got <= 0 && ::waitpid(pid, &status_, WNOHANG) == pid) {
        ended_ = true;
        return false;
      }
    }
    return true;
  }
  bool Ended() const { return ended_; }
  int Seen() const { return seen_; }
  int Status() const { return status_; }

 private:
  void Add(const std::string& dir) {
    const int wd = ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE);
    if (wd >= 0) dirs_[wd] = dir;
  }
  int fd_;
  std::map<int, std::string> dirs_;
  int seen_ = 0;
  bool ended_ = false;
  int status_ = 0;
};

pid_t Spawn(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all{"/bin/sh", "-c", "cd \"$0\" && exec \"$@\" >/dev/null 2>&1", dir, ORVANT_CLI};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

struct Writer {
  const char* name;
  std::vector<std::string> args;  // run in the work directory
};

struct Figures {
  int signals = 0, ended = 0, finished = 0, oldFiles = 0, newFiles = 0, bad = 0, temporaries = 0;
};

class SignalSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    template_ = dir_ / "template";
    ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' sample '" + template_ + "' >/dev/null"), 0);
    // A large market file and a large CSV, so that a write lasts long enough to be met.
    std::string market = test::SyntheticMarket(60000, 500101);
    test::WriteFile(template_ + "/data/LARGE.DAT", market);
    test::WriteFile(template_ + "/large.csv", test::SameBarsCsv(30000, 1951));
  }

  // The template copied to `work`, fresh.
  void Reset(const std::string& work) {
    fs::remove_all(work);
    fs::copy(template_, work, fs::copy_options::recursive);
  }

  Figures Run(const Writer& writer, int signal, int kills) {
    const std::string work = dir_ / "work";
    Reset(work);
    const Contents old = Snapshot(work);
    // An uninterrupted run: the new files, and how many temporaries the writer makes.
    int temporaries = 0;
    {
      TemporaryWatch watch(work);
      const pid_t pid = Spawn(work, writer.args);
      EXPECT_FALSE(watch.WaitFor(1 << 30, pid));
      temporaries = watch.Seen();
    }
    const Contents fresh = Snapshot(work);
    EXPECT_NE(old, fresh) << writer.name << " wrote nothing";
    EXPECT_GT(temporaries, 0) << writer.name;
    Figures figures;
    // The signal goes at the creation of the 1st, 2nd, ... temporary in turn; a run that ends
    // before the signal reaches it is tried again, up to four times as many runs.
    for (int attempt = 0; figures.ended < kills && attempt < 4 * kills; ++attempt) {
      Reset(work);
      TemporaryWatch watch(work);
      const pid_t pid = Spawn(work, writer.args);
      if (pid < 0) {
        ADD_FAILURE() << "cannot start " << writer.name;
        return figures;
      }
      int status = 0;
      if (watch.WaitFor(1 + attempt % std::max(temporaries, 1), pid)) {
        ::kill(pid, signal);
        ++figures.signals;
        ::waitpid(pid, &status, 0);
      } else {
        status = watch.Status();
      }
      if (WIFSIGNALED(status) && WTERMSIG(status) == signal)
        ++figures.ended;
      else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        ++figures.finished;
      else
        ADD_FAILURE() << writer.name << " ended with status " << status << " on signal " << signal;
      Contents now = Snapshot(work);
      figures.temporaries += Temporaries(work);
      for (const auto& [path, content] : now) {
        if (IsTemporaryName(fs::path(path).filename().string())) continue;
        const auto before = old.find(path);
        const auto after = fresh.find(path);
        if (before != old.end() && before->second == content)
          ++figures.oldFiles;
        else if (after != fresh.end() && after->second == content)
          ++figures.newFiles;
        else {
          ++figures.bad;
          ADD_FAILURE() << writer.name << ": " << path << " is neither old nor new after signal " << signal;
        }
      }
      // The writers replace files; none removes one.
      for (const auto& [path, content] : old)
        if (now.find(path) == now.end()) ADD_FAILURE() << writer.name << ": " << path << " vanished";
    }
    return figures;
  }

  test::TempDir dir_;
  std::string template_;
};

TEST_F(SignalSafety, EveryWriterLeavesOldOrNewFilesAndNoTemporary) {
  const std::vector<Writer> writers = {
      {"add-bar (market file)", {"add-bar", "--data", "data", "LARGE.DAT", "991231", "1", "2", "1", "1.5"}},
      {"import-csv (import)", {"import-csv", "large.csv", "data/IMPORT.DAT"}},
      {"analyze (reports, JSON, CSV)",
       {"analyze", "--data", "data", "--nets", "nets", "--out", "out", "--json", "run.json", "--overview-csv",
        "overview.csv", "ALPHA.DAT", "BETA.DAT", "DELTA.DAT", "GAMMA.DAT", "OMEGA.DAT", "SIGMA.DAT"}},
      {"train (networks)",
       {"train", "--epochs", "3", "--data", "data", "--nets", "nets", "ALPHA.DAT", "BETA.DAT", "GAMMA.DAT"}},
      {"backtest (JSON, CSV)",
       {"backtest", "--data", "data", "--nets", "nets", "--json", "backtest.json", "--csv", "backtest.csv",
        "ALPHA.DAT"}},
      {"sample (markets, networks, paths file)", {"sample", "more"}},
  };
  constexpr int kKills = 3;
  std::printf("%-40s %-7s %7s %5s %8s %4s %4s %5s %11s\n", "writer", "signal", "signals", "ended", "finished", "old",
              "new", "bad", "temporaries");
  for (const Writer& writer : writers)
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      const Figures f = Run(writer, signal, kKills);
      std::printf("%-40s %-7s %7d %5d %8d %4d %4d %5d %11d\n", writer.name, sigabbrev_np(signal), f.signals, f.ended,
                  f.finished, f.oldFiles, f.newFiles, f.bad, f.temporaries);
      EXPECT_EQ(f.bad, 0) << writer.name;
      EXPECT_EQ(f.temporaries, 0) << writer.name << " " << sigabbrev_np(signal);
      EXPECT_GT(f.ended, 0) << writer.name << ": no signal met a write";
    }
}

}  // namespace
