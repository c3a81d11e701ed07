#pragma once
// One writer at a time for a file that is read, merged and written again (a market file). The
// lock is an advisory lock (flock) on the file itself, so no lock file appears beside it. The
// writer replaces the file through a rename, which gives the name a new file: a writer that was
// waiting on the old one finds, once it holds the lock, that the name no longer leads to the
// file it locked, and starts again on the new one. So the lock holds across the rename.
#include <chrono>
#include <string>

#include "base/Problem.h"

// How long a second writer waits for the first.
constexpr std::chrono::milliseconds kWriterWait{5000};

enum class LockOutcome {
  Locked,   // the file is ours until the lock is released
  Missing,  // there is no such file (nothing to lock)
  Busy,     // another program kept it locked for the whole wait
  Failed,   // it could not be opened (a directory, a device, no permission...)
};

class WriterLock {
 public:
  WriterLock() = default;
  ~WriterLock() { Release(); }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  // Locks the regular file `path`, waiting up to `wait` for another writer; on Failed,
  // Failure() tells why.
  LockOutcome Acquire(const std::string& path, std::chrono::milliseconds wait = kWriterWait);
  // Why the last Acquire failed: FileNotRead of the path, with the reason.
  const Problem& Failure() const { return failure_; }
  // A descriptor of the locked file, at its start: its content as it is now.
  int Descriptor() const { return fd_; }
  void Release();

 private:
  int fd_ = -1;
  Problem failure_;
};

// The message when the wait ran out.
std::string BeingChangedMessage(const std::string& name);
