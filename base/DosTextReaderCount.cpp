// The counting of reads without their text. A read ends after its line feed or after its
// maxChars-th character that is not a carriage return, so a line whose raw bytes up to its line
// feed number fewer than maxChars is exactly one read, whatever carriage returns it holds. Those
// lines, nearly all of a market file, are counted 64 bytes at a time from a mask of the line
// feeds, made in the same pass that looks for a Ctrl-Z (with AVX2 where the processor has it, the
// x86-64 baseline otherwise): within a block two line feeds are less than 64 bytes apart, so only
// the line that reaches into the block from before it can be long, and a block costs the same few
// steps however many lines it ends. The starts of the last reads of
// such a run are found afterwards, going back from its end. A longer line, and a line cut by
// the end of the buffer, are counted character by character.
#include <algorithm>
#include <cstring>

#include "base/DosTextReader.h"

#include "base/VectorPaths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kBlock = 64;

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

  // `count` reads ended, each at one of the line feeds of data[from, to), the read in progress
  // having begun at `from`; the next one begins at `to`. `base` is the file offset of data[0].
  void EndedAtLineFeeds(const char* data, std::size_t from, std::size_t to, std::uint64_t count, std::uint64_t base) {
    if (count == 0) return;
    reads_ += count;
    if (starts_.empty()) return;
    at_ = static_cast<std::size_t>(reads_ % starts_.size());
    // The starts that stay in the ring, the last one first: each begins after a line feed.
    const std::uint64_t kept = std::min<std::uint64_t>(count, starts_.size());
    std::size_t start = to;
    std::size_t slot = at_;
    for (std::uint64_t k = 0; k < kept; ++k) {
      starts_[slot] = base + start;
      slot = slot == 0 ? starts_.size() - 1 : slot - 1;
      const void* lineFeed = ::memrchr(data + from, '\n', start - 1 - from);
      start = lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - data) + 1 : from;
    }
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

// The short lines of the blocks of 64 bytes of data[block, size) from `block` on, `lineStart`
// being where the line in progress began: counts one read per line feed into `reads` and moves
// `lineStart` past the last one, up to the first block that holds a Ctrl-Z, begins or ends a
// long line or is not whole; returns that block.
using TakeShortBlocks = std::size_t (*)(const char* data, std::size_t block, std::size_t size, std::size_t maxChars,
                                        std::size_t& lineStart, std::uint64_t& reads);

// One block whose line feeds are the bits of `mask`: false when the line that reaches into it
// from before is long; the block's own lines, less than 64 bytes apart, are short. No branch
// on whether the block ends a line, which the processor would guess wrong for about every tenth
// block of a market file.
inline bool TakeBlock(std::uint64_t mask, std::size_t block, std::size_t maxChars, std::size_t& lineStart,
                      std::uint64_t& reads) {
  const std::size_t first = mask != 0 ? static_cast<std::size_t>(__builtin_ctzll(mask)) : kBlock;
  if (block + first - lineStart >= maxChars) return false;
  reads += static_cast<std::uint64_t>(__builtin_popcountll(mask));
  const std::size_t afterLast =
      mask != 0 ? block + kBlock - static_cast<std::size_t>(__builtin_clzll(mask)) : lineStart;
  lineStart = afterLast;
  return true;
}

#if defined(__SSE2__)
std::size_t TakeShortBlocksBaseline(const char* data, std::size_t block, std::size_t size, std::size_t maxChars,
                                    std::size_t& lineStart, std::uint64_t& reads) {
  const __m128i lf = _mm_set1_epi8('\n'), z = _mm_set1_epi8(kCtrlZ), zero = _mm_setzero_si128();
  for (; block + kBlock <= size; block += kBlock) {
    std::uint64_t mask = 0;
    __m128i anyZ = zero;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block + 16 * part));
      mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))))
              << (16 * part);
      anyZ = _mm_or_si128(anyZ, _mm_cmpeq_epi8(bytes, z));
    }
    if (_mm_movemask_epi8(anyZ) != 0 || !TakeBlock(mask, block, maxChars, lineStart, reads)) break;
  }
  return block;
}
#else
std::size_t TakeShortBlocksBaseline(const char* data, std::size_t block, std::size_t size, std::size_t maxChars,
                                    std::size_t& lineStart, std::uint64_t& reads) {
  for (; block + kBlock <= size; block += kBlock) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
      if (data[block + i] == kCtrlZ) return block;
      if (data[block + i] == '\n') mask |= std::uint64_t{1} << i;
    }
    if (!TakeBlock(mask, block, maxChars, lineStart, reads)) break;
  }
  return block;
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2,popcnt,bmi,lzcnt"))) std::size_t TakeShortBlocksWide(const char* data, std::size_t block,
                                                                                 std::size_t size, std::size_t maxChars,
                                                                                 std::size_t& lineStart,
                                                                                 std::uint64_t& reads) {
  const __m256i lf = _mm256_set1_epi8('\n'), z = _mm256_set1_epi8(kCtrlZ);
  for (; block + kBlock <= size; block += kBlock) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + block));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + block + 32));
    const __m256i anyZ = _mm256_or_si256(_mm256_cmpeq_epi8(low, z), _mm256_cmpeq_epi8(high, z));
    if (!_mm256_testz_si256(anyZ, anyZ)) break;
    const std::uint64_t mask =
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)))) |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)))) << 32;
    if (!TakeBlock(mask, block, maxChars, lineStart, reads)) break;
  }
  return block;
}
#else
constexpr TakeShortBlocks TakeShortBlocksWide = TakeShortBlocksBaseline;
#endif

// One buffer of the file being counted.
class BufferCount {
 public:
  BufferCount(const char* data, std::size_t size, std::uint64_t base, std::size_t maxChars)
      : data_(data), size_(size), base_(base), maxChars_(maxChars) {}

  // Counts the reads of data[at, ...) up to the end of the buffer or its first Ctrl-Z, whichever
  // comes first, and returns that place; `taken` is the length of the read in progress.
  std::size_t Count(std::size_t at, std::size_t& taken, ReadCounter& counter) {
    for (;;) {
      if (taken == 0 && maxChars_ > kBlock) at = CountShortLines(at, counter);
      const std::size_t limit = CtrlZFrom(at);
      if (at == limit) return limit;
      const void* found = std::memchr(data_ + at, '\n', limit - at);
      const std::size_t lineFeed =
          found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data_) : limit;
      if (taken == 0 && found != nullptr && lineFeed - at < maxChars_) {
        at = lineFeed + 1;
        counter.Ended(base_ + at);
        continue;
      }
      const std::size_t stop = found != nullptr ? lineFeed + 1 : limit;
      CountSlowly(at, stop, taken, counter);
      at = stop;
    }
  }

  bool EndsAtCtrlZ() const { return ctrlZ_ < size_; }

 private:
  // The first Ctrl-Z at or after `at`, or the end of the buffer. Looked for once: the places
  // asked for only grow and never pass it.
  std::size_t CtrlZFrom(std::size_t at) {
    if (ctrlZ_ == kUnknown) {
      const void* found = std::memchr(data_ + at, kCtrlZ, size_ - at);
      ctrlZ_ = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data_) : size_;
    }
    return ctrlZ_;
  }

  // The characters data[begin, end) taken one at a time.
  void CountSlowly(std::size_t begin, std::size_t end, std::size_t& taken, ReadCounter& counter) const {
    for (std::size_t at = begin; at < end;) {
      const char c = data_[at++];
      if (c == '\r') continue;
      if (c == '\n' || ++taken == maxChars_) {
        taken = 0;
        counter.Ended(base_ + at);
      }
    }
  }

  // Short lines from `at` on, a block at a time, up to the first long line, the first block
  // that holds a Ctrl-Z or the last block that is not whole: returns where that line begins.
  std::size_t CountShortLines(std::size_t at, ReadCounter& counter) const {
    static const TakeShortBlocks take = WideVectors() ? TakeShortBlocksWide : TakeShortBlocksBaseline;
    std::size_t lineStart = at;
    std::uint64_t reads = 0;
    take(data_, at, size_, maxChars_, lineStart, reads);
    counter.EndedAtLineFeeds(data_, at, lineStart, reads, base_);
    return lineStart;
  }

  static constexpr std::size_t kUnknown = ~std::size_t{0};
  const char* data_;
  std::size_t size_;
  std::uint64_t base_;
  std::size_t maxChars_;
  std::size_t ctrlZ_ = kUnknown;
};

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
    BufferCount buffer(buffer_.data(), len_, bufferStart_, maxChars);
    pos_ = buffer.Count(pos_, taken, counter);
    if (buffer.EndsAtCtrlZ()) {
      ++pos_;
      ended_ = ctrlZ_ = true;
    }
  }
  eof_ = true;
  // The read in progress, or a new one, runs into the end of the file.
  return counter.Reads() + 1;
}
