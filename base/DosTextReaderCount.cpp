// The counting of reads without their text. A read ends after its line feed or after its
// maxChars-th character that is not a carriage return, so a line whose raw bytes up to its line
// feed number fewer than maxChars is exactly one read, whatever carriage returns it holds. Those
// lines, nearly all of a market file, are found 64 bytes at a time from a mask of the line feeds;
// a longer line, and a line cut by the end of the buffer, are counted character by character.
#include <cstring>

#include "base/DosTextReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCtrlZ = 26;

// The reads counted so far and the ring of their starts.
class ReadCounter {
 public:
  ReadCounter(std::span<std::uint64_t> starts, std::uint64_t firstStart) : starts_(starts) { Note(firstStart); }

  // A read ended; the next one begins at `next`.
  void Ended(std::uint64_t next) {
    ++reads_;
    if (!starts_.empty() && ++at_ == starts_.size()) at_ = 0;
    Note(next);
  }
  std::uint64_t Reads() const { return reads_; }

 private:
  void Note(std::uint64_t offset) {
    if (!starts_.empty()) starts_[at_] = offset;
  }
  std::span<std::uint64_t> starts_;
  std::size_t at_ = 0;  // reads_ % starts_.size()
  std::uint64_t reads_ = 0;
};

// The characters data[begin, end) taken one at a time; `taken` is the length of the read in
// progress.
void CountSlowly(const char* data, std::size_t begin, std::size_t end, std::uint64_t base, std::size_t maxChars,
                 std::size_t& taken, ReadCounter& counter) {
  for (std::size_t at = begin; at < end;) {
    const char c = data[at++];
    if (c == '\r') continue;
    if (c == '\n' || ++taken == maxChars) {
      taken = 0;
      counter.Ended(base + at);
    }
  }
}

#if defined(__SSE2__)
// The line feeds of data[at, at + 64) as bits.
std::uint64_t LineFeedMask(const char* data) {
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
    mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))))
            << (16 * part);
  }
  return mask;
}

// Short lines from `at` on, 64 bytes at a time: returns where the first long line, or the last
// block that is not whole, begins.
std::size_t CountShortLines(const char* data, std::size_t at, std::size_t limit, std::uint64_t base,
                            std::size_t maxChars, ReadCounter& counter) {
  std::size_t lineStart = at;
  for (std::size_t block = at; block + 64 <= limit; block += 64) {
    for (std::uint64_t mask = LineFeedMask(data + block); mask != 0; mask &= mask - 1) {
      const std::size_t lineFeed = block + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (lineFeed - lineStart >= maxChars) return lineStart;
      lineStart = lineFeed + 1;
      counter.Ended(base + lineStart);
    }
    if (block + 64 - lineStart >= maxChars) return lineStart;
  }
  return lineStart;
}
#else
std::size_t CountShortLines(const char*, std::size_t at, std::size_t, std::uint64_t, std::size_t, ReadCounter&) {
  return at;
}
#endif

// The characters data[at, limit): `taken` is the length of the read in progress.
void CountInBuffer(const char* data, std::size_t at, std::size_t limit, std::uint64_t base, std::size_t maxChars,
                   std::size_t& taken, ReadCounter& counter) {
  while (at < limit) {
    if (taken == 0) at = CountShortLines(data, at, limit, base, maxChars, counter);
    if (at == limit) break;
    const void* found = std::memchr(data + at, '\n', limit - at);
    const std::size_t lineFeed =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : limit;
    if (taken == 0 && found != nullptr && lineFeed - at < maxChars) {
      at = lineFeed + 1;
      counter.Ended(base + at);
      continue;
    }
    const std::size_t stop = found != nullptr ? lineFeed + 1 : limit;
    CountSlowly(data, at, stop, base, maxChars, taken, counter);
    at = stop;
  }
}

}  // namespace

std::uint64_t DosTextReader::CountReads(std::size_t maxChars, std::span<std::uint64_t> starts) {
  line_.clear();
  lastHadNul_ = false;
  if (eof_) return 0;
  ReadCounter counter(starts, Tell());
  std::size_t taken = 0;
  while (!ended_) {
    if (pos_ == len_ && !Refill()) {
      ended_ = true;
      break;
    }
    const void* ctrlZ = std::memchr(buffer_.data() + pos_, kCtrlZ, len_ - pos_);
    const std::size_t limit =
        ctrlZ != nullptr ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.data()) : len_;
    CountInBuffer(buffer_.data(), pos_, limit, bufferStart_, maxChars, taken, counter);
    pos_ = limit;
    if (ctrlZ != nullptr) {
      pos_ = limit + 1;
      ended_ = ctrlZ_ = true;
    }
  }
  eof_ = true;
  // The read in progress, or a new one, runs into the end of the file.
  return counter.Reads() + 1;
}
