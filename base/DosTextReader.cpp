#include "base/DosTextReader.h"

#include "base/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr std::size_t kMinBuffer = 1 << 16;
constexpr char kCtrlZ = 26;
}  // namespace

DosTextReader::DosTextReader(std::size_t maxBuffer) : maxBuffer_(std::max<std::size_t>(64, maxBuffer)) {}

DosTextReader::~DosTextReader() { Close(); }

bool DosTextReader::Open(const std::string& path) {
  Close();
  InputOpening opened = OpenRegularFile(path);
  if (opened.problem) {
    const int code = errno;
    openFailure_ = std::move(opened.problem->detail);
    errno = code;
  }
  return Start(opened.fd);
}

bool DosTextReader::Adopt(int fd) {
  Close();
  return Start(fd);
}

bool DosTextReader::Start(int fd) {
  if (fd < 0) return false;
  fd_ = fd;
  // The whole file and one byte more, so that one read takes all of it (a file that grows
  // meanwhile is read on as usual).
  struct stat info {};
  const std::size_t fileSize =
      ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 0;
  const std::size_t wanted = std::min(maxBuffer_, std::max(kMinBuffer, fileSize));
  if (buffer_.size() < wanted) buffer_.resize(wanted);
  pos_ = len_ = 0;
  bufferStart_ = 0;
  ended_ = eof_ = ctrlZ_ = false;
  ::lseek(fd, 0, SEEK_SET);  // an adopted descriptor may have been read from
  return true;
}

void DosTextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = len_ = 0;
  bufferStart_ = 0;
  ended_ = eof_ = ctrlZ_ = lastHadNul_ = false;
  line_.clear();
}

// Reads the next bytes in place of the buffer's; at the end of the file the buffer is kept, so
// that a seek back into it reads nothing again.
bool DosTextReader::Refill() {
  if (fd_ < 0) return false;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), std::min(buffer_.size(), maxBuffer_));
    if (got > 0) {
      bufferStart_ += len_;
      pos_ = 0;
      len_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;  // end of file, or a read error, which ends the text the same way
  }
}

std::string_view DosTextReader::Read(std::size_t maxChars) {
  line_.clear();
  lastHadNul_ = false;
  while (line_.size() < maxChars) {
    if (ended_) {
      eof_ = true;
      break;
    }
    if (pos_ == len_ && !Refill()) {
      ended_ = eof_ = true;
      break;
    }
    // Copy the run of ordinary characters at once.
    const char* start = buffer_.data() + pos_;
    std::size_t room = std::min(len_ - pos_, maxChars - line_.size());
    std::size_t run = 0;
    while (run < room) {
      const char c = start[run];
      if (c == '\n' || c == '\r' || c == kCtrlZ) break;
      ++run;
    }
    line_.append(start, run);
    pos_ += run;
    if (run == room) continue;
    const char c = buffer_[pos_++];
    if (c == '\r') continue;
    if (c == kCtrlZ) {
      ended_ = eof_ = ctrlZ_ = true;
      break;
    }
    line_.push_back('\n');
    break;
  }
  const std::size_t nul = line_.find('\0');
  if (nul == std::string::npos) return line_;
  lastHadNul_ = true;
  return std::string_view(line_).substr(0, nul);
}

std::string_view DosTextReader::ReadWholeLine() {
  constexpr std::size_t kPiece = 1 << 16;
  whole_.clear();
  bool hadNul = false;
  for (;;) {
    Read(kPiece);
    whole_.append(line_);
    hadNul = hadNul || lastHadNul_;
    if (eof_ || line_.empty() || line_.back() == '\n') break;
  }
  lastHadNul_ = hadNul;
  const std::size_t nul = whole_.find('\0');
  return std::string_view(whole_).substr(0, nul == std::string::npos ? whole_.size() : nul);
}

std::uint64_t DosTextReader::Tell() const { return bufferStart_ + pos_; }

void DosTextReader::Seek(std::uint64_t offset) {
  ended_ = eof_ = ctrlZ_ = false;
  // Within the buffer the file position stays where the buffer ends.
  if (offset >= bufferStart_ && offset <= bufferStart_ + len_) {
    pos_ = static_cast<std::size_t>(offset - bufferStart_);
    return;
  }
  pos_ = len_ = 0;
  bufferStart_ = offset;
  if (fd_ >= 0) ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
}
