#include "marketdata/MarketFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CNumbers.h"
#include "base/DosTextReader.h"
#include "base/InputFile.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/UsableCores.h"
#include "base/WorkAhead.h"
#include "marketdata/DecimalText.h"

namespace {

constexpr int kPriceColumns[4] = {col::open, col::high, col::low, col::close};

// The separators of the fields of a line: backslash, blank, line feed and comma.
bool IsSeparator(char c) { return c == '\\' || c == ' ' || c == '\n' || c == ','; }
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next field of `text` from `at` on, separators before it skipped, as strtok would cut it.
std::string_view NextField(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsSeparator(text[at])) ++at;
  const std::size_t start = at;
  while (at < text.size() && !IsSeparator(text[at])) ++at;
  return text.substr(start, at - start);
}

// A value stored into the matrix must stay a finite, non-zero single: a price beyond the range
// of a single would turn every indicator into infinity or NaN, and a date that rounds to 0
// would read as the end marker in the middle of the data rows.
bool StoresWhole(double value) {
  const float stored = static_cast<float>(value);
  return std::isfinite(stored) && stored != 0.0f;
}

// The walk of the loading along the market list: the market in hand and the one before it.
struct MarketWalk {
  FileList* node = nullptr;
  FileList* prev = nullptr;  // null while the market in hand is the first
  void Next() {
    prev = node;
    node = node->next;
  }
};

// Whether `line` reads as a daily bar: a date and four prices.
bool HoldsDailyBar(std::string_view line) {
  std::size_t at = 0;
  const std::string_view date = NextField(line, at);
  if (date.empty() || date.find_first_not_of("0123456789") != std::string_view::npos) return false;
  for (int price = 0; price < 4; ++price) {
    std::string_view field = NextField(line, at);
    while (!field.empty() && IsCSpace(field.back())) field.remove_suffix(1);
    if (!IsDecimalField(field)) return false;
  }
  return true;
}

// Why the market file `file` (in the current directory, or a path) has too little for PreProcess
// Data, beyond "Insufficient data in file.": how many lines it has, or that none of them holds a
// daily bar (a binary file, a file of another kind).
std::string TooLittleData(const std::string& file) {
  constexpr std::size_t kLooked = std::size_t{1} << 16;  // more than a refused file can hold
  std::string bytes;
  InputOpening opened = OpenRegularFile(file);
  if (opened.fd >= 0) {
    ReadAtMost(opened.fd, kLooked, bytes, file);
    ::close(opened.fd);
  }
  std::size_t lines = 0;  // ended by a line feed: the loader counts no other
  bool bar = false, unended = false;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    bar = bar || HoldsDailyBar(std::string_view(bytes).substr(start, end - start));
    if (end < bytes.size())
      ++lines;
    else
      unended = true;
    start = end + 1;
  }
  if (!bar && !bytes.empty()) return file + " holds no daily bar: is it a market file?";
  std::string text = file + " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
  if (unended) text += " and a last one without a line feed, which is not counted";
  return text + "; PreProcess Data needs at least " + std::to_string(kMinMarketReads - 1);
}

// Refuses a market: its problem is noted, then it leaves the market list; the successor is next.
void DropMarket(ProgramState& state, MarketWalk& walk, Problems& problems, Problem problem) {
  problems.push_back(std::move(problem));
  FileList* successor = walk.node->next;
  if (walk.node == state.Head)
    state.Head = successor;
  else
    walk.prev->next = successor;
  // The node stays in the market list's pool, which frees it with the list.
  walk.node->next = nullptr;
  walk.node = successor;
}

// The record of the market in hand, appended to the analysis list.
AnalData* NewRecord(ProgramState& state, const MarketWalk& walk) {
  AnalData* record = state.NewAnalRecord();
  record->next = nullptr;
  if (walk.node == state.Head)
    state.HeadFile = record;
  else
    state.CurrFile->next = record;
  const std::string& fileName = walk.node->FileName;
  record->name = fileName.substr(0, fileName.find('.'));
  return record;
}

// The row loop: the accepted lines of the window become rows 0 onwards, each followed by the
// end marker.
void LoadRows(DosTextReader& reader, std::int64_t rowLimit, AnalData& record) {
  std::int64_t n = 0;
  while (n < rowLimit) {
    const std::string_view text = reader.Read(kMarketReadChars);
    // The read that meets the end of the file is never loaded, even when it holds a last
    // line without a line feed.
    if (reader.Eof()) break;
    if (!StoreMarketRead(text, record.Market_Info[n])) continue;
    ++n;
    record.Market_Info[n][col::date] = 0.0f;
  }
}

// Opens the file of the market in hand and leaves the reader at the first read of its window;
// the number of reads of the whole file in `reads`. The fast way counts in one scan and
// remembers where the last reads began; the plain way counts, rewinds and reads past the lines
// before the window. Both leave the reader in the same place.
void SeekWindowFast(DosTextReader& reader, std::int64_t& reads) {
  std::uint64_t starts[kMaxDataRows + 1];
  reads = static_cast<std::int64_t>(reader.CountReads(kMarketReadChars, starts));
  if (reads < kMinMarketReads) return;
  reader.Seek(reads > kMaxDataRows ? starts[(reads - (kMaxDataRows + 1)) % (kMaxDataRows + 1)] : 0);
}

void SeekWindowPlain(DosTextReader& reader, std::int64_t& reads) {
  reads = CountMarketReads(reader);
  if (reads < kMinMarketReads) return;
  reader.Rewind();
  if (reads > kMaxDataRows)
    for (std::int64_t skip = reads - (kMaxDataRows + 1); skip > 0; --skip) reader.Read(kMarketReadChars);
}

// Makes the data directory current. False when a data directory is named but cannot be entered:
// a file of the same name in the directory that stayed current is another market's file. With
// no data directory named, the files are those of the current directory.
bool EnterDataDirectory(const ProgramState& state) {
  const std::string& dir = state.paths.dataDir;
  return dir.empty() || EnterDirectory(dir);
}

// Loads the market in hand; false when it was refused (and removed).
bool LoadMarket(ProgramState& state, MarketWalk& walk, Problems& problems, DosTextReader& reader, MarketLoadWay way,
                LoadedRecordStep then) {
  if (!EnterDataDirectory(state) || !reader.Open(walk.node->FileName)) {
    DropMarket(state, walk, problems, WithSystemReason(Problem(ProblemKind::FileNotFound, walk.node->FileName), errno));
    return false;
  }
  std::int64_t reads = 0;
  if (way == MarketLoadWay::Fast)
    SeekWindowFast(reader, reads);
  else
    SeekWindowPlain(reader, reads);
  if (reads < kMinMarketReads) {
    reader.Close();
    DropMarket(state, walk, problems,
               Problem(ProblemKind::InsufficientData, walk.node->FileName, TooLittleData(walk.node->FileName)));
    return false;
  }
  const std::int64_t rowLimit = std::min<std::int64_t>(reads, kMaxDataRows);
  state.CurrFile = NewRecord(state, walk);
  LoadRows(reader, rowLimit, *state.CurrFile);
  reader.Close();
  if (then != nullptr) then(*state.CurrFile);
  return true;
}

// What the reading of one market file found, computed ahead of the loading: whether it opened,
// its number of reads and, when there are enough, the rows of its window as the row loop stores
// them into a new record.
struct WindowRead {
  bool opened = false;
  int error = 0;  // why it did not open
  std::int64_t reads = 0;
  AnalData rows;
};

void ReadWindow(DosTextReader& reader, const std::string& path, LoadedRecordStep then, WindowRead& read) {
  read.opened = reader.Open(path);
  if (!read.opened) {
    read.error = errno;
    return;
  }
  SeekWindowFast(reader, read.reads);
  if (read.reads >= kMinMarketReads) LoadRows(reader, std::min<std::int64_t>(read.reads, kMaxDataRows), read.rows);
  reader.Close();
  if (read.reads >= kMinMarketReads && then != nullptr) then(read.rows);
}

// The market in hand from its reading: the same problems, list and record as LoadMarket.
bool TakeMarket(ProgramState& state, MarketWalk& walk, Problems& problems, const WindowRead& read) {
  EnterDirectory(state.paths.dataDir);
  if (!read.opened) {
    DropMarket(state, walk, problems,
               WithSystemReason(Problem(ProblemKind::FileNotFound, walk.node->FileName), read.error));
    return false;
  }
  if (read.reads < kMinMarketReads) {
    DropMarket(state, walk, problems,
               Problem(ProblemKind::InsufficientData, walk.node->FileName, TooLittleData(walk.node->FileName)));
    return false;
  }
  state.CurrFile = NewRecord(state, walk);
  std::memcpy(state.CurrFile->Market_Info, read.rows.Market_Info, sizeof read.rows.Market_Info);
  return true;
}

// The files are read ahead only when every EnterDirectory of the loading leaves the same
// directory current, so that a file opened by its path there is the file the loading would
// open by its bare name: a data path that is empty or absolute. An empty market list enters no
// directory at all.
bool CanReadAhead(const ProgramState& state) {
  const std::string& dir = state.paths.dataDir;
  return state.Head != nullptr && (dir.empty() || dir[0] == '/');
}

constexpr std::size_t kMarketsPerBatch = 256;

// The loading with the files read by worker threads, a batch ahead of the calling thread,
// which alone notes the problems and builds the lists, market by market in order.
void LoadMarketFilesAhead(ProgramState& state, MarketWalk& walk, Problems& problems, unsigned threads,
                          LoadedRecordStep then) {
  EnterDirectory(state.paths.dataDir);
  const std::string here = CurrentDirectory();
  std::vector<std::string> paths;
  for (const FileList* node = state.Head; node != nullptr; node = node->next)
    paths.push_back(!node->FileName.empty() && node->FileName[0] == '/' ? node->FileName : here + "/" + node->FileName);
  const std::size_t batches = (paths.size() + kMarketsPerBatch - 1) / kMarketsPerBatch;
  std::vector<std::unique_ptr<WindowRead[]>> reads(batches);
  auto compute = [&](std::size_t n) {
    const std::size_t first = n * kMarketsPerBatch, count = std::min(kMarketsPerBatch, paths.size() - first);
    reads[n] = std::make_unique<WindowRead[]>(count);
    ShareOut(count, threads, [&](std::size_t i) {
      thread_local DosTextReader reader;
      ReadWindow(reader, paths[first + i], then, reads[n][i]);
    });
  };
  auto take = [&](std::size_t n) {
    const std::size_t count = std::min(kMarketsPerBatch, paths.size() - n * kMarketsPerBatch);
    for (std::size_t i = 0; i < count; ++i) {
      if (TakeMarket(state, walk, problems, reads[n][i])) walk.Next();
    }
    reads[n].reset();
  };
  ComputeAhead(batches, compute, take);
}

}  // namespace

std::int64_t CountMarketReads(DosTextReader& reader) {
  std::int64_t reads = 0;
  while (!reader.Eof()) {
    ++reads;
    reader.Read(kMarketReadChars);
  }
  return reads;
}

double ReadMarketField(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && IsCSpace(field[at])) ++at;
  const std::string_view rest = field.substr(at);
  double value = 0.0;
  // The usual field, in one pass at a fraction of the cost; one that goes on with an exponent is
  // read in full below.
  const std::size_t plain = ParsePlainDecimalPrefix(rest, value);
  if (plain != 0 && (plain == rest.size() || (rest[plain] != 'e' && rest[plain] != 'E'))) return value;
  const std::size_t length = DecimalLength(rest);
  if (length == 0) return 0.0;
  if (length == plain) return value;  // an "e" that begins no exponent
  char number[kMarketReadChars + 1];
  const std::size_t kept = std::min(length, sizeof number - 1);
  std::memcpy(number, rest.data(), kept);
  number[kept] = '\0';
  return ParseDouble(number);
}

bool StoreMarketLine(std::string_view text, float* row) {
  std::size_t at = 0;
  const std::string_view dateField = NextField(text, at);
  const double date = ReadMarketField(dateField);
  // A line without a first field (nothing but separators) is refused like a date of 0.
  if (dateField.empty() || !(date > 0.0) || !StoresWhole(date)) return false;
  row[col::date] = static_cast<float>(date);
  for (const int column : kPriceColumns) {
    const std::string_view field = NextField(text, at);
    const double price = ReadMarketField(field);
    // A line of fewer than five fields is refused as a missing field would read: as 0.
    if (field.empty() || !(price > 0.0) || !StoresWhole(price * 32.0)) {
      row[col::date] = 0.0f;
      return false;
    }
    row[column] = static_cast<float>(price * 32.0);
  }
  for (int column = col::high_ave; column < kMatrixCols; ++column)
    if (column != col::low && column != col::close) row[column] = 0.0f;
  return true;
}

bool StoreMarketRead(std::string_view text, float* row) {
  if (text.size() < 5) return false;
  return StoreMarketLine(text, row);
}

Problems LoadMarketFiles(ProgramState& state, MarketLoadWay way, unsigned threads, LoadedRecordStep then) {
  Problems problems;
  state.CurrFile = nullptr;
  state.AnalysisOutOfDate = false;
  MarketWalk walk{state.Head};
  if (threads == 0) threads = UsableCores();
  if (way == MarketLoadWay::Fast && threads > 1 && CanReadAhead(state) && EnterDataDirectory(state)) {
    LoadMarketFilesAhead(state, walk, problems, threads, then);
    return problems;
  }
  DosTextReader reader;
  while (walk.node != nullptr)
    if (LoadMarket(state, walk, problems, reader, way, then)) walk.Next();
  return problems;
}
