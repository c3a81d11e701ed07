#include "marketdata/MarketTail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/DosTextReader.h"
#include "base/Records.h"
#include "marketdata/MarketFile.h"

namespace {

constexpr std::uint64_t kMostRead = std::uint64_t{1} << 20;

// The last two bars among the reads from the first line that begins at or after `offset` to the
// end of the text.
void ScanFrom(DosTextReader& reader, std::uint64_t offset, LastBars& found) {
  reader.Seek(offset > 0 ? offset - 1 : 0);
  // The piece may begin inside a line: everything up to the first line feed belongs to a read
  // that began earlier.
  if (offset > 0) reader.ReadWholeLine();
  float row[kMatrixCols] = {};
  float closes[2] = {};
  float dates[2] = {};
  int bars = 0;
  for (;;) {
    const std::string_view text = reader.Read(kMarketReadChars);
    // As in the loader, the read that meets the end of the text is no bar, even when it holds
    // a last line without a line feed.
    if (reader.Eof()) break;
    if (!StoreMarketRead(text, row)) continue;
    dates[0] = dates[1];
    closes[0] = closes[1];
    dates[1] = row[col::date];
    closes[1] = row[col::close];
    ++bars;
  }
  found.bars = std::min(bars, 2);
  found.lastDate = bars > 0 ? dates[1] : 0;
  found.lastClose = bars > 0 ? closes[1] : 0;
  found.previousClose = bars > 1 ? closes[0] : 0;
}

}  // namespace

LastBars ReadLastBars(const std::string& path, const std::string& fileName, std::uint64_t firstPiece) {
  LastBars found;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    found.problem = Problem(ProblemKind::FileNotRead, fileName, std::strerror(errno));
    return found;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    found.problem = Problem(ProblemKind::FileNotRead, fileName, "it is not a regular file");
    return found;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  std::uint64_t piece = std::max<std::uint64_t>(firstPiece, 64);
  DosTextReader reader(static_cast<std::size_t>(std::min<std::uint64_t>(piece * 2, DosTextReader::kMaxBuffer)));
  reader.Adopt(fd);
  found.opened = true;
  for (;;) {
    const std::uint64_t offset = size > piece ? size - piece : 0;
    ScanFrom(reader, offset, found);
    found.bytesRead = size - offset;
    // A market's last bars stand in its last few kilobytes; a file that holds none in its last
    // megabytes is no market file worth reading whole (a picture, an archive).
    if (found.bars == 2 || offset == 0 || piece >= kMostRead) break;
    piece *= 4;
  }
  return found;
}
