// The replacement written piece by piece: the file takes its new content only at the commit,
// whatever the sizes of the pieces; a failure at any step, or a writer dropped before its
// commit, leaves the old file and no temporary; what ReplaceFile refuses, it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Problem.h"
#include "base/SafeWrite.h"
#include "tests/reliability/FaultOps.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Pieces of sizes that fall short of, meet and cross the 64 KiB the writer writes at a time.
std::vector<std::string> Pieces() {
  std::vector<std::string> pieces;
  char fill = 'a';
  // The first three pieces add up to 1 + 65,534 + 1 = 65,536 bytes, exactly one whole write, and
  // the fourth crosses the next boundary. The empty piece must change nothing. Each piece has its
  // own letter, a to i, so bytes that are lost, repeated or out of order show up in the
  // comparison.
  for (const std::size_t size : {1u, 65534u, 1u, 70000u, 0u, 131072u, 3u, 65536u, 17u})
    pieces.emplace_back(size, fill++);
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  return joined;
}

// A step's outcome as the program would say it.
std::string Said(const std::optional<Problem>& problem) { return problem ? ProblemText(*problem) : "(written)"; }

// Opens the writer and hands it the pieces, stopping at the first problem. It never commits, so
// the caller decides whether the new content takes effect, and the writer has to outlive this
// call.
std::optional<Problem> WritePieces(FileReplacement& writer, const std::string& path, SyncPolicy policy) {
  if (std::optional<Problem> problem = writer.Open(path, policy)) return problem;
  for (const std::string& piece : Pieces())
    if (std::optional<Problem> problem = writer.Write(piece)) return problem;
  return std::nullopt;
}

TEST(FileReplacement, PiecesBecomeTheFileAtTheCommitWrittenAsOneWholeWriteWouldBe) {
  test::TempDir dir;
  const std::string path = dir / "out.json";
  test::WriteFile(path, "old");
  // Steps are counted from 1, so a failure at step 0 never comes and the object only records.
  test::StepFailure never(0);
  FileReplacement writer;
  {
    test::ScopedFileOps use(never);
    ASSERT_EQ(WritePieces(writer, path, SyncPolicy::Synced), std::nullopt);
    EXPECT_EQ(test::ReadFile(path), "old") << "the file changed before the commit";
    // The pieces are collected in a temporary file in the target's own directory until the commit
    // renames it.
    EXPECT_EQ(test::TempFilesIn(dir.path()).size(), 1u);
    ASSERT_EQ(writer.Commit(), std::nullopt);
  }
  EXPECT_EQ(test::ReadFile(path), Joined(Pieces()));
  EXPECT_EQ(test::TempFilesIn(dir.path()), Names{});
  // 332,164 bytes: five whole writes of 64 KiB and the rest, as ReplaceFile would make them.
  test::StepFailure whole(0);
  {
    test::ScopedFileOps use(whole);
    ASSERT_EQ(ReplaceFile(dir / "whole.json", Joined(Pieces()), SyncPolicy::Synced), std::nullopt);
  }
  // Equal steps show that the writer gathers small pieces and splits large ones: nine pieces lead
  // to the same six writes as one string of the same bytes.
  EXPECT_EQ(never.Steps(), whole.Steps());
  EXPECT_EQ(never.Steps(),
            (Names{"create", "write", "write", "write", "write", "write", "write", "sync", "close", "rename"}));
  // A writer written to after its commit writes nothing.
  EXPECT_NE(writer.Write("more"), std::nullopt);
  EXPECT_EQ(test::ReadFile(path), Joined(Pieces()));
}

TEST(FileReplacement, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
  test::TempDir dir;
  const std::string path = dir / "out.json";
  test::WriteFile(path, "old");
  // A full run takes ten steps: create, six writes, sync, close and rename. So 1 to 10 each fail
  // one of them, and 11 gets through and ends the loop. The limit of 20 stops a writer that would
  // fail forever.
  for (int failAt = 1;; ++failAt) {
    ASSERT_LT(failAt, 20) << "the writer never got through";
    test::StepFailure ops(failAt);
    std::optional<Problem> problem;
    {
      // Declared before the writer, so it is destroyed after it: whatever the writer does on its
      // way out still goes through `ops`.
      test::ScopedFileOps use(ops);
      FileReplacement writer;
      problem = WritePieces(writer, path, SyncPolicy::Synced);
      if (!problem) problem = writer.Commit();
      if (ops.Failed()) {
        // Taken before the calls below, which could change errno.
        const int code = errno;
        // Every later step says the same, and writes nothing.
        const std::size_t steps = ops.Steps().size();
        EXPECT_EQ(Said(writer.Write("more")), Said(problem));
        EXPECT_EQ(Said(writer.Commit()), Said(problem));
        // An unchanged count proves that neither call reached a file operation, not even one that
        // would have succeeded.
        EXPECT_EQ(ops.Steps().size(), steps);
        EXPECT_NE(code, 0) << "errno holds the system's error";
      }
    }
    if (!ops.Failed()) {
      EXPECT_EQ(problem, std::nullopt);
      break;
    }
    const std::string step = ops.FailedStep() + " (step " + std::to_string(failAt) + ")";
    ASSERT_NE(problem, std::nullopt) << step;
    EXPECT_EQ(problem->kind, ProblemKind::FileNotWritten) << step;
    EXPECT_EQ(problem->file, path) << step;
    EXPECT_FALSE(problem->detail.empty()) << step;
    // The old content also has to survive for the next round, since the file is written only once,
    // before the loop.
    EXPECT_EQ(test::ReadFile(path), "old") << step;
    EXPECT_EQ(test::TempFilesIn(dir.path()), Names{}) << step;
  }
  EXPECT_EQ(test::ReadFile(path), Joined(Pieces()));
}

TEST(FileReplacement, AWriterDroppedBeforeItsCommitLeavesTheOldFileAndNoTemporary) {
  test::TempDir dir;
  test::WriteFile(dir / "old.json", "old");
  for (const std::string name : {"old.json", "new.json"}) {
    {
      // The inner block destroys the writer without a commit. One name has an old file to keep,
      // the other has none, and then no file may appear.
      FileReplacement writer;
      ASSERT_EQ(WritePieces(writer, dir / name, SyncPolicy::RenameOnly), std::nullopt);
    }
    EXPECT_EQ(test::TempFilesIn(dir.path()), Names{}) << name;
  }
  EXPECT_EQ(test::ReadFile(dir / "old.json"), "old");
  EXPECT_FALSE(fs::exists(dir / "new.json"));
}

TEST(FileReplacement, RefusesWhatReplaceFileRefuses) {
  test::TempDir dir;
  fs::create_directory(dir / "sub");
  test::WriteFile(dir / "file", "");
  // The link points to its own name, so resolving it never ends and the system gives up with
  // ELOOP.
  fs::create_symlink("loop", dir / "loop");
  struct Case {
    std::string path;
    const char* reason;
  };
  std::vector<Case> cases = {
      {dir / "sub", "Is a directory"},
      {dir / "file/out.json", "Not a directory"},
      {dir / "missing/out.json", "No such file or directory"},
      {dir / "loop", "Too many levels of symbolic links"},
  };
  // A link that another user planted in a directory that everybody may write, such as /tmp.
  if (::geteuid() == 0) {
    // Only root can give a link to another user, so this case is added for root alone. The mode is
    // set by chmod because the umask may take bits away when a directory is created.
    fs::create_directory(dir / "shared");
    ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
    test::WriteFile(dir / "victim", "mine");
    fs::create_symlink(dir / "victim", dir / "shared/out.json");
    // lchown changes the owner of the link itself; chown would follow it and change the victim
    // instead.
    ASSERT_EQ(::lchown((dir / "shared/out.json").c_str(), 65534, 65534), 0);
    cases.push_back({dir / "shared/out.json",
                     "it is a symbolic link of another user in a shared directory, which is not followed"});
  }
  for (const Case& c : cases) {
    FileReplacement writer;
    // The refusal has to come from Open, before any content is handed over, and the later Write
    // and Commit must repeat it word for word.
    const std::optional<Problem> problem = writer.Open(c.path, SyncPolicy::RenameOnly);
    ASSERT_NE(problem, std::nullopt) << c.path;
    EXPECT_EQ(problem->file, c.path);
    EXPECT_EQ(problem->detail, c.reason) << c.path;
    EXPECT_EQ(Said(writer.Write("text")), Said(problem));
    EXPECT_EQ(Said(writer.Commit()), Said(problem));
  }
  if (::geteuid() == 0) {
    // Had the link been followed, the victim would have lost its content.
    EXPECT_EQ(test::ReadFile(dir / "victim"), "mine");
    EXPECT_EQ(test::TempFilesIn(dir / "shared"), Names{});
  }
  EXPECT_EQ(test::TempFilesIn(dir.path()), Names{});
  // TempFilesIn does not look into subdirectories, so the refused directory is checked on its own.
  EXPECT_EQ(test::TempFilesIn(dir / "sub"), Names{});
}

TEST(FileReplacement, AFifoTakesThePiecesAsAStream) {
  test::TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader needs its own thread. Opening a FIFO for writing normally waits for a reader, and
  // the 332,164 bytes are more than a pipe holds by default, so writing and reading in turn on one
  // thread would block.
  auto reader = std::async(std::launch::async, [&fifo] {
    std::ifstream in(fifo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
  FileReplacement writer;
  ASSERT_EQ(WritePieces(writer, fifo, SyncPolicy::Synced), std::nullopt);
  ASSERT_EQ(writer.Commit(), std::nullopt);
  // The reader returns only at the end of the stream, which comes once the writing end is closed,
  // so this wait has to follow the commit.
  EXPECT_EQ(reader.get(), Joined(Pieces()));
  struct stat info {};
  // lstat looks at the name itself: it must still be the FIFO, not a regular file renamed over it.
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(test::TempFilesIn(dir.path()), Names{});
}

}  // namespace
