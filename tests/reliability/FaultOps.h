#pragma once
// File operations that fail at one chosen step of a replacement, for the fault-injection
// tests: the n-th call (counting creates, writes, syncs, closes and renames) fails the way the
// system would, a failing write after it has put half of its bytes into the file.
#include <string>
#include <vector>

#include "base/SafeWrite.h"

namespace test {

class StepFailure : public FileOps {
 public:
  explicit StepFailure(int failAt) : failAt_(failAt) {}

  int CreateTemp(int dir, std::string& name) override;
  bool Write(int fd, const char* data, std::size_t size) override;
  bool Sync(int fd) override;
  bool Close(int fd) override;
  bool Rename(int dir, const std::string& from, const std::string& to) override;

  bool Failed() const { return !failedStep_.empty(); }
  const std::string& FailedStep() const { return failedStep_; }
  const std::vector<std::string>& Steps() const { return steps_; }

 private:
  bool Hit(const char* step);

  int failAt_;
  std::vector<std::string> steps_;
  std::string failedStep_;
};

// Installs `ops` for as long as it lives, then the real operations again.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(FileOps& ops) { SetFileOps(&ops); }
  ~ScopedFileOps() { SetFileOps(nullptr); }
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;
};

// The names in `dir` of the replacement's temporary files.
std::vector<std::string> TempFilesIn(const std::string& dir);

}  // namespace test
