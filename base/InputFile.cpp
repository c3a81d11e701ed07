/*
 * Opens regular files for reading and reads descriptors to their end under a size limit.
 * OpenRegularFile sends each failure through Refuse, which closes the descriptor and leaves the
 * cause in errno as well as in the problem. ReadAtMost does not check what kind of file it is
 * given, and words its size refusal with SizeText.
 */
#include "base/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

InputOpening Refuse(int fd, int code, const std::string& path, std::string reason) {
  if (fd >= 0) ::close(fd);
  InputOpening refused{-1, Problem(ProblemKind::FileNotRead, path, std::move(reason))};
  // Set last, because close and the string work above may change errno.
  errno = code;
  return refused;
}

}  // namespace

InputOpening OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    return Refuse(-1, code, path, std::strerror(code));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    return Refuse(fd, code, path, std::strerror(code));
  }
  if (S_ISDIR(info.st_mode)) return Refuse(fd, EISDIR, path, "it is a directory");
  if (!S_ISREG(info.st_mode)) return Refuse(fd, EINVAL, path, "it is not a regular file");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return {fd, std::nullopt};
}

std::optional<Problem> ReadAtMost(int fd, std::size_t limit, std::string& bytes, const std::string& name) {
  bytes.clear();
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got == 0) return std::nullopt;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Problem(ProblemKind::FileNotRead, name, std::strerror(errno));
    }
    // bytes never grows past limit, so the subtraction cannot wrap: with limit 100 and 90 held, 10
    // more pass and 11 are refused.
    if (static_cast<std::size_t>(got) > limit - bytes.size()) {
      bytes.clear();
      return Problem(ProblemKind::FileTooLarge, name, "it is larger than " + SizeText(limit));
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

std::string SizeText(std::size_t bytes) {
  // Only whole multiples take the larger unit: 1536 MiB stays in MiB, and one byte over 1 MiB is
  // given as 1048577 bytes.
  if (bytes >= (std::size_t{1} << 30) && bytes % (std::size_t{1} << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}
