/*
 * Opens an input file and reads it within a size limit. OpenRegularFile checks the type on the
 * descriptor it has just opened and, through Refuse, closes whatever is not a regular file;
 * ReadAtMost then drains a descriptor and leaves it open for the caller.
 */
#include "base/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

int Refuse(int fd, int code, const char* text, std::string* reason) {
  ::close(fd);
  if (reason != nullptr) *reason = text;
  // Set last, because the close and the string assignment above may change errno.
  errno = code;
  return -1;
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (reason != nullptr) *reason = std::strerror(code);
    errno = code;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    return Refuse(fd, code, std::strerror(code), reason);
  }
  if (S_ISDIR(info.st_mode)) return Refuse(fd, EISDIR, "it is a directory", reason);
  if (!S_ISREG(info.st_mode)) return Refuse(fd, EINVAL, "it is not a regular file", reason);
  const int flags = ::fcntl(fd, F_GETFL);
  // O_NONBLOCK served only the open; if the flags cannot be read, the descriptor is still returned
  // as it is.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool ReadAtMost(int fd, std::size_t limit, std::string& bytes, std::string* reason, bool* tooLarge) {
  bytes.clear();
  if (tooLarge != nullptr) *tooLarge = false;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      if (reason != nullptr) *reason = std::strerror(errno);
      return false;
    }
    // `bytes` never exceeds `limit`, so the subtraction cannot wrap. With a limit of 100000, a
    // first read of 65536 leaves 34464, and a following read of 34465 is refused.
    if (static_cast<std::size_t>(got) > limit - bytes.size()) {
      if (reason != nullptr) *reason = "it is larger than " + SizeText(limit);
      if (tooLarge != nullptr) *tooLarge = true;
      bytes.clear();
      return false;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// Only whole multiples take the larger unit: 1.5 GiB gives "1536 MiB".
std::string SizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 30) && bytes % (std::size_t{1} << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}
