#include "marketdata/MarketRewrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/DosTextReader.h"
#include "base/FileLock.h"
#include "base/SafeWrite.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/NewBar.h"

namespace {

enum class ReadResult { Ok, HasNul, DataAfterCtrlZ, Incomplete, LongLine, NotABar, OtherSeparator };

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool EndsLine(std::string_view raw) { return !raw.empty() && raw.back() == '\n'; }

// The counting pass: the number of reads up to and including the one that meets the end.
ReadResult CountReads(DosTextReader& reader, std::uint64_t size, long long& count) {
  count = 0;
  while (!reader.Eof()) {
    ++count;
    reader.Read(kDailyReadSize);
    if (reader.LastReadHadNul()) return ReadResult::HasNul;
  }
  // Every byte must have been seen: a rewrite would lose what was not.
  if (reader.Tell() == size) return ReadResult::Ok;
  return reader.EndedAtCtrlZ() ? ReadResult::DataAfterCtrlZ : ReadResult::Incomplete;
}

// One read of the window into `file`; anything but Ok refuses the file.
ReadResult TakeWindowRead(std::string_view text, bool whole, MarketFileText& file) {
  WindowLine line;
  line.lineFeed = EndsLine(text);
  line.text = text.substr(0, text.size() - (line.lineFeed ? 1 : 0));
  // A line the reads cut in pieces would be read as several lines by the next rewrite.
  if (!whole || line.text.size() > kLongestDailyLine) return ReadResult::LongLine;
  if (line.text.empty() && !line.lineFeed) return ReadResult::Ok;  // the read that meets the end
  if (!IsBlank(line.text)) {
    DataList bar;
    std::size_t extra = 0;
    if (!ParseWindowLine(text, bar, &extra))
      return line.text.find_first_of(",\\\t") != std::string::npos ? ReadResult::OtherSeparator : ReadResult::NotABar;
    line.extra = line.text.substr(std::min(extra, line.text.size()));
    file.bars.push_back(bar);
    line.bar = &file.bars.back();
  }
  file.window.push_back(std::move(line));
  return ReadResult::Ok;
}

ReadResult ReadMarketFile(DosTextReader& reader, std::uint64_t size, MarketFileText& file, int& refusedLine) {
  long long count = 0;
  const ReadResult counted = CountReads(reader, size, count);
  if (counted != ReadResult::Ok) return counted;
  reader.Rewind();
  int lineNumber = 1;
  bool lineStart = true;  // the next read begins a line
  for (long long read = 0; read < count - kWindowReads; ++read) {
    file.head.append(reader.Read(kDailyReadSize));
    lineStart = EndsLine(reader.LastReadRaw());
    if (lineStart) ++lineNumber;
  }
  file.headLines = lineNumber - 1;
  while (!reader.Eof()) {
    const std::string_view text = reader.Read(kDailyReadSize);
    if (reader.LastReadHadNul()) return ReadResult::HasNul;
    const bool whole = lineStart && (EndsLine(text) || reader.Eof());
    const ReadResult taken = TakeWindowRead(text, whole, file);
    if (taken != ReadResult::Ok) {
      refusedLine = lineNumber;
      return taken;
    }
    lineStart = EndsLine(text);
    if (lineStart) ++lineNumber;
  }
  if (reader.Tell() != size) return ReadResult::Incomplete;
  for (std::size_t i = 1; i < file.bars.size(); ++i) file.bars[i - 1].next = &file.bars[i];
  return ReadResult::Ok;
}

// Why a read refused the file `name`, as its problem.
Problem ReadRefusal(ReadResult read, const std::string& name, int refusedLine) {
  const std::string line = "line " + std::to_string(refusedLine);
  const auto damaged = [&](const std::string& what) {
    return Problem(ProblemKind::MarketWindowDamaged, name, line + " " + what, refusedLine);
  };
  switch (read) {
    case ReadResult::LongLine:
      return damaged("is longer than " + std::to_string(kLongestDailyLine) + " characters");
    case ReadResult::NotABar:
      return damaged("is not a daily bar");
    case ReadResult::OtherSeparator:
      return damaged("separates its fields with commas, tabs or backslashes, which Add Daily Data does not write");
    case ReadResult::HasNul:
      return Problem(ProblemKind::MarketHoldsNul, name);
    case ReadResult::DataAfterCtrlZ:
      return Problem(ProblemKind::MarketDataAfterEnd, name);
    case ReadResult::Ok:
    case ReadResult::Incomplete:
      break;
  }
  return Problem(ProblemKind::MarketReadCut, name);
}

RewriteResult Fail(RewriteOutcome outcome, Problem problem) { return {outcome, {std::move(problem)}}; }

}  // namespace

void AppendCrLf(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
}

RewriteResult RewriteMarketFile(const std::string& path, const MarketMerge& merge, const std::string& shown) {
  const std::string& name = shown.empty() ? path : shown;
  // One writer at a time, from the read to the rename: a second writer waits for the first and
  // then merges into the file the first one wrote.
  WriterLock lock;
  LockOutcome locked = lock.Acquire(path, kWriterWait);
  if (locked == LockOutcome::Busy) return Fail(RewriteOutcome::Busy, Problem(ProblemKind::MarketBeingChanged, name));
  std::string why = lock.Failure().detail;
  DosTextReader reader;
  // A descriptor of its own for the reader: with too few descriptors left, the system says so.
  if (locked == LockOutcome::Locked && !reader.Adopt(::dup(lock.Descriptor()))) {
    why = std::strerror(errno);
    locked = LockOutcome::Failed;
  }
  if (locked != LockOutcome::Locked)
    return Fail(RewriteOutcome::NotOpened, Problem(ProblemKind::ImproperFileName, name, name + ": " + why));
  struct stat info {};
  const bool sized = ::fstat(lock.Descriptor(), &info) == 0;
  MarketFileText file;
  int refusedLine = 0;
  const ReadResult read = sized ? ReadMarketFile(reader, static_cast<std::uint64_t>(info.st_size), file, refusedLine)
                                : ReadResult::Incomplete;
  reader.Close();
  if (read != ReadResult::Ok) return Fail(RewriteOutcome::Unreadable, ReadRefusal(read, name, refusedLine));
  MergedFile merged = merge(file);
  if (!merged.refusals.empty()) return {RewriteOutcome::Refused, std::move(merged.refusals)};
  if (!merged.write) return {RewriteOutcome::Unchanged, {}};
  std::string error;
  // The rename of the replacement could also replace a file the user may not write: such a file
  // stays as it was, as it did when it was opened for writing.
  if (::access(path.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
  } else {
    const std::optional<Problem> problem = ReplaceFile(path, merged.content, SyncPolicy::Synced);
    if (!problem) return {RewriteOutcome::Written, {}};
    error = problem->detail;
  }
  return Fail(RewriteOutcome::WriteFailed, Problem(ProblemKind::MarketNotWritten, name, error));
}
