#include "base/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

FileOps& RealOps() {
  static FileOps real;
  return real;
}
FileOps* g_ops = nullptr;

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is followed, so that the file it names is replaced and the link kept.
std::string ResolveTarget(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    auto target = std::filesystem::canonical(path, ec);
    if (!ec) return target.string();
  }
  return path;
}

mode_t NewFileMode(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Fail(std::string* error, int code) {
  if (error != nullptr) *error = std::strerror(code != 0 ? code : EIO);
  return false;
}

}  // namespace

int FileOps::CreateTemp(std::string& pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }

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
bool FileOps::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
void FileOps::Remove(const std::string& path) { ::unlink(path.c_str()); }

void SetFileOps(FileOps* ops) { g_ops = ops; }
FileOps& CurrentFileOps() { return g_ops != nullptr ? *g_ops : RealOps(); }

bool ReplaceFile(const std::string& path, std::string_view content, SyncPolicy policy, std::string* error) {
  FileOps& ops = CurrentFileOps();
  const std::string target = ResolveTarget(path);
  const std::string dir = DirectoryOf(target);
  std::string temp = (dir == "." ? std::string() : dir + "/") + ".orvant-XXXXXX";
  errno = 0;
  const int fd = ops.CreateTemp(temp);
  if (fd < 0) return Fail(error, errno);
  const mode_t mode = NewFileMode(target);
  ::fchmod(fd, mode);

  constexpr std::size_t kChunk = 1 << 16;
  bool ok = true;
  for (std::size_t at = 0; ok && at < content.size(); at += kChunk) {
    errno = 0;
    ok = ops.Write(fd, content.data() + at, std::min(kChunk, content.size() - at));
  }
  if (ok && policy == SyncPolicy::Synced) {
    errno = 0;
    ok = ops.Sync(fd);
  }
  int code = errno;
  if (!ops.Close(fd) && ok) {
    ok = false;
    code = errno;
  }
  if (ok) {
    errno = 0;
    ok = ops.Rename(temp, target);
    code = errno;
  }
  if (!ok) {
    ops.Remove(temp);
    return Fail(error, code);
  }
  if (policy == SyncPolicy::Synced) SyncDirectory(dir);
  return true;
}
