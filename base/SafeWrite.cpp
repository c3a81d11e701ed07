#include "base/SafeWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <tuple>
#include <utility>

#include "base/LiveTemporaries.h"

namespace {

constexpr char kTempPrefix[] = ".orvant-";
constexpr std::size_t kTempRandomChars = 6;
constexpr char kTempAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kMostLinksFollowed = 40;  // as the kernel follows at most

FileOps& RealOps() {
  static FileOps real;
  return real;
}
FileOps* g_ops = nullptr;

// The piece a replacement writes at a time.
constexpr std::size_t kPiece = 1 << 16;

// Why a step failed: the reason its message gives, and the system's error, which errno keeps
// for a caller that tells a limit of the system apart (base/Problem.h); 0 where the reason is
// the program's own.
struct StepFailure {
  std::string reason;
  int code = 0;
};
using Step = std::optional<StepFailure>;

StepFailure OwnReason(std::string reason) { return {std::move(reason), 0}; }
StepFailure SystemError(int code) {
  code = code != 0 ? code : EIO;
  return {std::strerror(code), code};
}

// An open descriptor, closed with its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The file an output path comes to after its symbolic links: its directory, its bare name and,
// when it exists, what it is.
struct OutputTarget {
  std::string dir;
  std::string name;
  bool exists = false;
  struct stat info {};
};

void Split(const std::string& path, std::string& dir, std::string& name) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    name = path;
    return;
  }
  dir = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}

// A sticky directory that everybody may write, such as /tmp.
bool IsSharedDirectory(const struct stat& dir) { return (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0; }

// Follows the links of `path` one by one, as the kernel would, but follows none in a shared
// directory that belongs to a user other than the directory's owner and the program's user.
Step ResolveOutput(const std::string& path, OutputTarget& target) {
  std::string current = path;
  for (int links = 0; links <= kMostLinksFollowed; ++links) {
    Split(current, target.dir, target.name);
    if (target.name.empty() || target.name == "." || target.name == "..") return SystemError(EISDIR);
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return SystemError(errno);
      target.exists = false;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) {
      target.exists = true;
      target.info = info;
      return std::nullopt;
    }
    struct stat dir {};
    if (::stat(target.dir.c_str(), &dir) == 0 && IsSharedDirectory(dir) && info.st_uid != dir.st_uid &&
        info.st_uid != ::geteuid())
      return OwnReason("it is a symbolic link of another user in a shared directory, which is not followed");
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t got = ::readlink(current.c_str(), link.data(), link.size());
    if (got < 0) return SystemError(errno);
    link.resize(static_cast<std::size_t>(got));
    current = link.front() == '/' ? link : target.dir + "/" + link;
  }
  return SystemError(ELOOP);
}

bool IsStream(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

Step WriteOut(FileOps& ops, int fd, std::string_view bytes) {
  errno = 0;
  if (!ops.Write(fd, bytes.data(), bytes.size())) return SystemError(errno);
  return std::nullopt;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The replaced file's owner, group and mode go to the temporary file before the rename.
Step KeepAttributes(int fd, const OutputTarget& target) {
  if (!target.exists) {
    if (::fchmod(fd, NewFileMode()) != 0) return SystemError(errno);
    return std::nullopt;
  }
  struct stat temp {};
  if (::fstat(fd, &temp) != 0) return SystemError(errno);
  const bool otherUser = temp.st_uid != target.info.st_uid;
  const bool otherGroup = temp.st_gid != target.info.st_gid;
  if ((otherUser || otherGroup) && ::fchown(fd, otherUser ? target.info.st_uid : static_cast<uid_t>(-1),
                                            otherGroup ? target.info.st_gid : static_cast<gid_t>(-1)) != 0)
    return OwnReason(std::string("its owner and group could not be kept (") + std::strerror(errno) + ")");
  if (::fchmod(fd, target.info.st_mode & 07777) != 0) return SystemError(errno);
  return std::nullopt;
}

// Temporaries of killed writers: of our naming pattern, ours, older than the limit and not
// locked by a writer that is still at work.
void RemoveStaleTemporaries(int dirFd) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  ::rewinddir(dir);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || now - info.st_mtime < kStaleTemporarySeconds)
      continue;
    Descriptor fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// Whether the directory open as `dirFd` is due for the clean-up of stale temporaries: once a
// minute per directory in a process, not at every write, since a run that writes a report file
// per market would otherwise list the directory, with all the reports already in it, once per
// file. A directory is told by its device, its inode and its birth time, so that a new
// directory on the inode of a removed one is cleaned at its first write.
bool CleanUpDue(int dirFd) {
  constexpr std::chrono::seconds kCleanUpInterval{60};
  struct statx info {};
  if (::statx(dirFd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0) return true;
  const auto key = std::make_tuple(info.stx_dev_major, info.stx_dev_minor, info.stx_ino,
                                   (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime.tv_sec : 0,
                                   (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime.tv_nsec : 0u);
  // The interval is measured on the steady clock: a wall clock set back (by hand, by NTP) must
  // not hold the clean-up off until it has caught up again.
  static std::mutex lock;
  static std::map<decltype(key), std::chrono::steady_clock::time_point> cleaned;
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard<std::mutex> hold(lock);
  const auto [at, first] = cleaned.try_emplace(key, now);
  if (!first && now - at->second < kCleanUpInterval) return false;
  at->second = now;
  return true;
}

// Opens the directory that the temporary file and the rename work in. A directory that may be
// written and entered but not listed is still usable, without its clean-up and its sync.
int OpenDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

int FileOps::CreateTemp(int dir, std::string& name) {
  // One generator per thread: replacements run side by side (the update writes several market
  // files at a time), and a generator shared without a lock is a data race.
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kTempAlphabet - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = kTempPrefix;
    for (std::size_t i = 0; i < kTempRandomChars; ++i) name.push_back(kTempAlphabet[pick(random)]);
    const int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool FileOps::Write(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool FileOps::Sync(int fd) { return ::fsync(fd) == 0; }
bool FileOps::Close(int fd) { return ::close(fd) == 0; }
bool FileOps::Rename(int dir, const std::string& from, const std::string& to) {
  return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}
void FileOps::Remove(int dir, const std::string& name) { ::unlinkat(dir, name.c_str(), 0); }

void SetFileOps(FileOps* ops) { g_ops = ops; }
FileOps& CurrentFileOps() { return g_ops != nullptr ? *g_ops : RealOps(); }

bool IsTemporaryName(std::string_view name) {
  const std::string_view prefix(kTempPrefix);
  if (name.size() != prefix.size() + kTempRandomChars || name.substr(0, prefix.size()) != prefix) return false;
  return name.substr(prefix.size()).find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

// ---- FileReplacement ----

struct FileReplacement::Progress {
  Progress(std::string path, SyncPolicy policy) : path(std::move(path)), policy(policy) {}
  // An unfinished replacement takes its temporary away.
  ~Progress() {
    FileOps& ops = CurrentFileOps();
    if (fd >= 0) ops.Close(fd);
    if (!temp.empty()) ops.Remove(dir, temp);
    live.reset();
    if (dir >= 0) ::close(dir);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  std::optional<Problem> Fail(StepFailure failure) {
    code = failure.code;
    return Problem(ProblemKind::FileNotWritten, path, std::move(failure.reason));
  }

  std::optional<Problem> Open() {
    if (const Step failed = ResolveOutput(path, target)) return Fail(*failed);
    if (target.exists && S_ISDIR(target.info.st_mode)) return Fail(SystemError(EISDIR));
    if (target.exists && IsStream(target.info)) return OpenStream();
    if (target.exists && !S_ISREG(target.info.st_mode)) return Fail(OwnReason("it is not a regular file"));
    return OpenTemporary();
  }

  // A device or a FIFO takes the content as a stream: nothing is renamed over it.
  std::optional<Problem> OpenStream() {
    stream = true;
    const std::string resolved = target.dir + "/" + target.name;
    fd = ::open(resolved.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(SystemError(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino)
      return Fail(OwnReason("it was replaced while it was opened"));
    return std::nullopt;
  }

  std::optional<Problem> OpenTemporary() {
    dir = OpenDirectory(target.dir);
    if (dir < 0) return Fail(SystemError(errno));
    if (CleanUpDue(dir)) RemoveStaleTemporaries(dir);
    FileOps& ops = CurrentFileOps();
    live.emplace(dir);  // removed by a termination signal until it is renamed
    errno = 0;
    fd = ops.CreateTemp(dir, temp);
    const int createError = errno;
    live->Created(fd >= 0 ? temp : std::string());
    if (fd < 0) {
      temp.clear();  // the name of a failed creation may be another writer's
      return Fail(SystemError(createError));
    }
    ::flock(fd, LOCK_EX);  // in use, for the clean-up of another writer
    if (const Step failed = KeepAttributes(fd, target)) return Fail(*failed);
    return std::nullopt;
  }

  // Whole pieces go out as they fill, so that the pieces are those of the content written in
  // one go, whatever sizes it came in.
  std::optional<Problem> Write(std::string_view bytes) {
    FileOps& ops = CurrentFileOps();
    if (!pending.empty()) {
      const std::size_t taken = std::min(bytes.size(), kPiece - pending.size());
      pending.append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      if (pending.size() < kPiece) return std::nullopt;
      if (const Step failed = WriteOut(ops, fd, pending)) return Fail(*failed);
      pending.clear();
    }
    for (; bytes.size() >= kPiece; bytes.remove_prefix(kPiece))
      if (const Step failed = WriteOut(ops, fd, bytes.substr(0, kPiece))) return Fail(*failed);
    pending.assign(bytes);
    return std::nullopt;
  }

  std::optional<Problem> Commit() {
    FileOps& ops = CurrentFileOps();
    if (!pending.empty()) {
      if (const Step failed = WriteOut(ops, fd, pending)) return Fail(*failed);
      pending.clear();
    }
    if (!stream && policy == SyncPolicy::Synced) {
      errno = 0;
      if (!ops.Sync(fd)) return Fail(SystemError(errno));
    }
    errno = 0;
    if (!ops.Close(std::exchange(fd, -1))) return Fail(SystemError(errno));
    if (stream) return std::nullopt;
    errno = 0;
    if (!ops.Rename(dir, temp, target.name)) return Fail(SystemError(errno));
    temp.clear();
    if (policy == SyncPolicy::Synced) ::fsync(dir);
    return std::nullopt;
  }

  const std::string path;  // as the caller names it
  const SyncPolicy policy;
  OutputTarget target;
  bool stream = false;
  int dir = -1;  // of the temporary; open as long as `live` lives
  std::optional<LiveTemporary> live;
  int fd = -1;          // the temporary's or the stream's, closed through the file operations
  std::string temp;     // the temporary's name, until it is renamed
  std::string pending;  // the bytes of the piece not yet full
  int code = 0;         // the system's error of the failure
};

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

std::optional<Problem> FileReplacement::Ended(std::optional<Problem> problem) {
  if (!problem) return std::nullopt;
  failureCode_ = progress_->code;
  progress_.reset();
  failure_ = std::move(problem);
  errno = failureCode_;
  return failure_;
}

std::optional<Problem> FileReplacement::Stopped() const {
  errno = failureCode_;
  if (failure_) return failure_;
  return Problem(ProblemKind::FileNotWritten, {}, "it is not open");
}

std::optional<Problem> FileReplacement::Open(const std::string& path, SyncPolicy policy) {
  progress_ = std::make_unique<Progress>(path, policy);
  failure_.reset();
  failureCode_ = 0;
  return Ended(progress_->Open());
}

std::optional<Problem> FileReplacement::Write(std::string_view piece) {
  if (!progress_) return Stopped();
  return Ended(progress_->Write(piece));
}

std::optional<Problem> FileReplacement::Commit() {
  if (!progress_) return Stopped();
  if (std::optional<Problem> problem = progress_->Commit()) return Ended(std::move(problem));
  progress_.reset();
  return std::nullopt;
}

std::optional<Problem> ReplaceFile(const std::string& path, std::string_view content, SyncPolicy policy) {
  FileReplacement replacement;
  if (std::optional<Problem> problem = replacement.Open(path, policy)) return problem;
  if (std::optional<Problem> problem = replacement.Write(content)) return problem;
  return replacement.Commit();
}
