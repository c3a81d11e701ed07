#pragma once
// The one way the program replaces a file: the new content goes to a temporary file in the same
// directory, which is renamed over the old file only when every byte is written. A failure at
// any step leaves the old file as it was and no temporary file behind.
#include <string>
#include <string_view>

enum class SyncPolicy {
  Synced,      // the user's own data: flushed to the disk before the rename, and the rename too
  RenameOnly,  // files every run regenerates (report files)
};

// The system calls of a replacement, replaceable so that a test can make any step fail.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Creates a new temporary file from a mkstemp pattern (rewritten in place); returns a
  // descriptor or -1.
  virtual int CreateTemp(std::string& pattern);
  virtual bool Write(int fd, const char* data, std::size_t size);
  virtual bool Sync(int fd);
  virtual bool Close(int fd);  // the flush of everything written
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual void Remove(const std::string& path);
};

// The operations in use; `ops` null restores the real ones. For tests.
void SetFileOps(FileOps* ops);
FileOps& CurrentFileOps();

// Replaces (or creates) `path` with `content`. On failure returns false, leaves the old file
// whole and puts the reason (from strerror) into `error`.
bool ReplaceFile(const std::string& path, std::string_view content, SyncPolicy policy, std::string* error = nullptr);
