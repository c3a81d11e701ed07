/*
 * Each operation first reports to Hit, which records the step and tells whether it is the chosen
 * one; if not, the real operation runs. Steps after the failed one go through, so a caller can
 * still clean up.
 */
#include "tests/reliability/FaultOps.h"

#include <cerrno>
#include <filesystem>

namespace test {

bool StepFailure::Hit(const char* step) {
  steps_.push_back(step);
  if (static_cast<int>(steps_.size()) != failAt_) return false;
  failedStep_ = step;
  return true;
}

int StepFailure::CreateTemp(int dir, std::string& name) {
  if (Hit("create")) {
    errno = EACCES;
    return -1;
  }
  return FileOps::CreateTemp(dir, name);
}

bool StepFailure::Write(int fd, const char* data, std::size_t size) {
  if (!Hit("write")) return FileOps::Write(fd, data, size);
  // The real write comes first because it may change errno, which must end up as ENOSPC.
  FileOps::Write(fd, data, size / 2);
  errno = ENOSPC;
  return false;
}

bool StepFailure::Sync(int fd) {
  if (!Hit("sync")) return FileOps::Sync(fd);
  errno = EIO;
  return false;
}

bool StepFailure::Close(int fd) {
  const bool failing = Hit("close");
  // The descriptor is really closed even when a failure is reported, so that repeated runs leak
  // none.
  const bool closed = FileOps::Close(fd);
  if (!failing) return closed;
  errno = EDQUOT;  // a delayed write that the close reports
  return false;
}

bool StepFailure::Rename(int dir, const std::string& from, const std::string& to) {
  if (!Hit("rename")) return FileOps::Rename(dir, from, to);
  errno = EXDEV;
  return false;
}

std::vector<std::string> TempFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".orvant-", 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace test
