/*
 * Takes an exclusive flock on a file by polling. Acquire opens, locks and checks that the path
 * still leads to that file, starting over if not, under one deadline for all rounds. The
 * descriptor kept in fd_ carries the lock until Release closes it.
 */
#include "base/FileLock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "base/InputFile.h"

namespace {

constexpr std::chrono::milliseconds kPoll{10};

// Whether `path` still names the file open as `fd`.
bool StillNamed(const std::string& path, int fd) {
  struct stat named {
  }, opened{};
  // A vanished name gives false too; the next open then reports it as Missing.
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

}  // namespace

LockOutcome WriterLock::Acquire(const std::string& path, std::chrono::milliseconds wait) {
  // A lock still held on this file would block the new descriptor too, since flock belongs to the
  // open file, not the process.
  Release();
  failure_ = Problem();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    InputOpening opened = OpenRegularFile(path);
    const int fd = opened.fd;
    if (fd < 0) {
      const bool missing = errno == ENOENT;
      failure_ = std::move(*opened.problem);
      return missing ? LockOutcome::Missing : LockOutcome::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      // The clock is checked after an attempt, so even a wait of zero tries once.
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        const bool busy = errno == EWOULDBLOCK;
        if (!busy) failure_ = Problem(ProblemKind::FileNotRead, path, std::strerror(errno));
        ::close(fd);
        return busy ? LockOutcome::Busy : LockOutcome::Failed;
      }
      std::this_thread::sleep_for(kPoll);
    }
    if (StillNamed(path, fd)) {
      fd_ = fd;
      return LockOutcome::Locked;
    }
    ::close(fd);  // replaced by the writer we waited for: lock the new file
  }
}

void WriterLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string BeingChangedMessage(const std::string& name) { return name + " is being changed by another program."; }
