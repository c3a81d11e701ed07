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

// Marks up to `blocks` blocks of 64 bytes from `data`: the line feeds of each as bits and their
// number, up to the first block that holds a Ctrl-Z; returns how many blocks were marked.
using MarkBlocks = std::size_t (*)(const char* data, std::size_t blocks, std::uint64_t* lineFeeds,
                                   std::uint8_t* counts);
constexpr std::size_t kMarkedBlocks = 64;

#if defined(__SSE2__)
std::size_t MarkBlocksBaseline(const char* data, std::size_t blocks, std::uint64_t* lineFeeds, std::uint8_t* counts) {
  const __m128i lf = _mm_set1_epi8('\n'), z = _mm_set1_epi8(kCtrlZ), zero = _mm_setzero_si128();
  for (std::size_t b = 0; b < blocks; ++b, data += kBlock) {
    std::uint64_t mask = 0;
    __m128i anyZ = zero, found = zero;  // found: minus the line feeds at each byte position
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
      const __m128i feeds = _mm_cmpeq_epi8(bytes, lf);
      mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(feeds))) << (16 * part);
      found = _mm_add_epi8(found, feeds);
      anyZ = _mm_or_si128(anyZ, _mm_cmpeq_epi8(bytes, z));
    }
    if (_mm_movemask_epi8(anyZ) != 0) return b;
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, found), zero);
    lineFeeds[b] = mask;
    counts[b] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
  return blocks;
}
#else
std::size_t MarkBlocksBaseline(const char* data, std::size_t blocks, std::uint64_t* lineFeeds, std::uint8_t* counts) {
  for (std::size_t b = 0; b < blocks; ++b, data += kBlock) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
      if (data[i] == kCtrlZ) return b;
      if (data[i] == '\n') mask |= std::uint64_t{1} << i;
    }
    lineFeeds[b] = mask;
    counts[b] = static_cast<std::uint8_t>(__builtin_popcountll(mask));
  }
  return blocks;
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2,popcnt"))) std::size_t MarkBlocksWide(const char* data, std::size_t blocks,
                                                                  std::uint64_t* lineFeeds, std::uint8_t* counts) {
  const __m256i lf = _mm256_set1_epi8('\n'), z = _mm256_set1_epi8(kCtrlZ);
  for (std::size_t b = 0; b < blocks; ++b, data += kBlock) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
    const __m256i anyZ = _mm256_or_si256(_mm256_cmpeq_epi8(low, z), _mm256_cmpeq_epi8(high, z));
    if (!_mm256_testz_si256(anyZ, anyZ)) return b;
    const std::uint64_t mask =
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)))) |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)))) << 32;
    lineFeeds[b] = mask;
    counts[b] = static_cast<std::uint8_t>(__builtin_popcountll(mask));
  }
  return blocks;
}
#else
constexpr MarkBlocks MarkBlocksWide = MarkBlocksBaseline;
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
    static const MarkBlocks mark = WideVectors() ? MarkBlocksWide : MarkBlocksBaseline;
    std::size_t lineStart = at;
    std::uint64_t reads = 0;
    std::uint64_t lineFeeds[kMarkedBlocks];
    std::uint8_t counts[kMarkedBlocks];
    for (std::size_t block = at; block + kBlock <= size_;) {
      const std::size_t wanted = std::min(kMarkedBlocks, (size_ - block) / kBlock);
      const std::size_t marked = mark(data_ + block, wanted, lineFeeds, counts);
      if (!TakeBlocks(block, marked, lineFeeds, counts, lineStart, reads) || marked < wanted) break;
    }
    counter.EndedAtLineFeeds(data_, at, lineStart, reads, base_);
    return lineStart;
  }

  // The marked blocks from `block` on, while their lines are short; false at the first block
  // that begins or ends a long line.
  bool TakeBlocks(std::size_t& block, std::size_t marked, const std::uint64_t* lineFeeds, const std::uint8_t* counts,
                  std::size_t& lineStart, std::uint64_t& reads) const {
    for (std::size_t b = 0; b < marked; ++b, block += kBlock) {
      const std::uint64_t mask = lineFeeds[b];
      if (mask == 0) {
        if (block + kBlock - lineStart >= maxChars_) return false;
        continue;
      }
      if (block + static_cast<std::size_t>(__builtin_ctzll(mask)) - lineStart >= maxChars_) return false;
      reads += counts[b];
      lineStart = block + kBlock - static_cast<std::size_t>(__builtin_clzll(mask));
    }
    return true;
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
