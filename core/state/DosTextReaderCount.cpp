// The counting of reads without their text. A read ends after its line feed or after its
// maxChars-th character that is not a carriage return, so a line whose raw bytes up to its line
// feed number fewer than maxChars is exactly one read, whatever carriage returns it holds: those
// lines, nearly all of a market file, cost one memchr each. Longer lines and a line cut by the
// end of the buffer are counted character by character.
#include <cstring>

#include "core/state/DosTextReader.h"

namespace {

constexpr char kCtrlZ = 26;

void NoteStart(std::span<std::uint64_t> starts, std::uint64_t read, std::uint64_t offset) {
  if (!starts.empty()) starts[read % starts.size()] = offset;
}

}  // namespace

void DosTextReader::CountInBuffer(std::size_t limit, std::size_t maxChars, std::size_t& taken,
                                  std::uint64_t& reads, std::span<std::uint64_t> starts) {
  const char* data = buffer_.data();
  while (pos_ < limit) {
    const void* found = std::memchr(data + pos_, '\n', limit - pos_);
    const std::size_t lineFeed = found != nullptr ? static_cast<const char*>(found) - data : limit;
    if (taken == 0 && found != nullptr && lineFeed - pos_ < maxChars) {
      pos_ = lineFeed + 1;
      ++reads;
      NoteStart(starts, reads, bufferStart_ + pos_);
      continue;
    }
    const std::size_t stop = found != nullptr ? lineFeed + 1 : limit;
    while (pos_ < stop) {
      const char c = data[pos_++];
      if (c == '\r') continue;
      if (c == '\n' || ++taken == maxChars) {
        taken = 0;
        ++reads;
        NoteStart(starts, reads, bufferStart_ + pos_);
      }
    }
  }
}

std::uint64_t DosTextReader::CountReads(std::size_t maxChars, std::span<std::uint64_t> starts) {
  line_.clear();
  lastHadNul_ = false;
  if (eof_) return 0;
  std::uint64_t reads = 0;
  std::size_t taken = 0;
  NoteStart(starts, 0, Tell());
  while (!ended_) {
    if (pos_ == len_ && !Refill()) {
      ended_ = true;
      break;
    }
    const void* ctrlZ = std::memchr(buffer_.data() + pos_, kCtrlZ, len_ - pos_);
    const std::size_t limit = ctrlZ != nullptr ? static_cast<const char*>(ctrlZ) - buffer_.data() : len_;
    CountInBuffer(limit, maxChars, taken, reads, starts);
    if (ctrlZ != nullptr) {
      pos_ = limit + 1;
      ended_ = ctrlZ_ = true;
    }
  }
  eof_ = true;
  // The read in progress, or a new one, runs into the end of the file.
  return reads + 1;
}
