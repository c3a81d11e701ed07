#pragma once
// The one way the program writes an output file. A regular file (or a name not taken yet) gets
// its new content through a temporary file in the same directory, which is renamed over the old
// file only when every byte is written, so that a failure at any step leaves the old file as it
// was and no temporary file behind. The replaced file keeps its owner, group and mode; where the
// owner and group cannot be kept, the file is left as it is and the write fails.
//
// A device, FIFO or socket named as output is written as a stream and never renamed over; a
// directory is refused. In a sticky directory that everybody may write (/tmp), a symbolic link
// owned by neither the directory's owner nor the program's user is not followed: another user
// may have planted it to make the program overwrite a file of its choice.
//
// Temporary files of the program's own naming pattern that are older than ten minutes and not
// held open by a writer (a writer that was killed) are removed by the next write in their
// directory.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Problem.h"

enum class SyncPolicy {
  Synced,      // the user's own data: flushed to the disk before the rename, and the rename too
  RenameOnly,  // files every run regenerates (report files)
};

// The system calls of a replacement, replaceable so that a test can make any step fail. Names
// are relative to the directory descriptor `dir`.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Creates a new temporary file in `dir` that did not exist before (O_EXCL) and puts its name
  // into `name`; returns a descriptor or -1.
  virtual int CreateTemp(int dir, std::string& name);
  virtual bool Write(int fd, const char* data, std::size_t size);
  virtual bool Sync(int fd);
  virtual bool Close(int fd);  // the flush of everything written
  virtual bool Rename(int dir, const std::string& from, const std::string& to);
  virtual void Remove(int dir, const std::string& name);
};

// The operations in use; `ops` null restores the real ones. For tests.
void SetFileOps(FileOps* ops);
FileOps& CurrentFileOps();

// Whether `name` (a bare file name) has the form of the program's temporary files.
bool IsTemporaryName(std::string_view name);

// Age in seconds after which a temporary file nobody holds is taken as left by a killed writer.
constexpr long kStaleTemporarySeconds = 10 * 60;

// A replacement written piece by piece, for content that is never held whole: Open makes the
// temporary file (or opens the device, FIFO or socket that `path` names) with the refusals of
// ReplaceFile, Write takes the pieces in order, and Commit puts the whole in place. A writer that
// ends without a Commit that succeeded removes its temporary and leaves the old file as it was;
// what a stream was given stays given. While the writer is open, a termination signal removes
// its temporary too (base/LiveTemporaries.h).
//
// Each step returns the problem FileNotWritten of `path` on failure, whose detail is the reason
// ("Could not write NAME: REASON."); errno then holds the system's error, or 0 where the reason
// is the program's own. After a failure the writer writes nothing more and every later step
// returns the same problem.
class FileReplacement {
 public:
  FileReplacement();
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  std::optional<Problem> Open(const std::string& path, SyncPolicy policy);
  // Writes full pieces of 64 KiB as they fill; holds at most one piece between calls.
  std::optional<Problem> Write(std::string_view piece);
  std::optional<Problem> Commit();

 private:
  struct Progress;
  // `problem` of a step, kept as the writer's failure once the temporary is removed.
  std::optional<Problem> Ended(std::optional<Problem> problem);
  // The failure again, for a step after it (or after the Commit, or before any Open).
  std::optional<Problem> Stopped() const;

  std::unique_ptr<Progress> progress_;
  std::optional<Problem> failure_;
  int failureCode_ = 0;
};

// Replaces (or creates) `path` with `content`, or writes it to the device, FIFO or socket that
// `path` names: one Write of a FileReplacement. On failure leaves the old file whole and returns
// the problem, errno as FileReplacement's steps leave it.
std::optional<Problem> ReplaceFile(const std::string& path, std::string_view content, SyncPolicy policy);
