#include "marketdata/DailyEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

#include "base/CNumbers.h"
#include "base/DosTextReader.h"
#include "base/FileLock.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "marketdata/DailyNumbers.h"
#include "marketdata/DecimalText.h"
#include "marketdata/NewBar.h"
#include "platform/Platform.h"

namespace {

constexpr std::size_t kShortestBarLine = 10;  // line feed included
constexpr std::size_t kBarFields = 5;

enum class ReadResult { Ok, HasNul, DataAfterCtrlZ, Incomplete, LongLine, NotABar, OtherSeparator };

// One line of the window, as read.
struct WindowLine {
  std::string text;         // without its line feed
  bool lineFeed = false;    // whether a line feed ended it
  DataList* bar = nullptr;  // the bar it holds; null for a blank line
  std::string extra;        // what follows the fifth field (a volume column), as read
};

// The market file as the rewrite sees it.
struct MarketFileText {
  std::string head;                // the reads before the window, as read
  std::vector<WindowLine> window;  // the window's lines: bars and blank lines
  std::deque<DataList> bars;       // the window's bars; a deque keeps their addresses
  int refusedLine = 0;             // the line (from 1) that made the file unreadable
};

bool HasName(const std::string& name) { return name.find_first_not_of(' ') != std::string::npos; }

// The reader drops carriage returns; the file is written back with the CR LF line ends of the
// program's text files.
void AppendCrLf(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A date field: digits, perhaps with a fraction (930615.0).
bool IsDateField(std::string_view field) {
  std::size_t at = SkipDigits(field, 0);
  if (at == 0) return false;
  if (at < field.size() && field[at] == '.') at = SkipDigits(field, at + 1);
  return at == field.size();
}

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

bool EndsLine(std::string_view raw) { return !raw.empty() && raw.back() == '\n'; }

// One read of the window into `file`; anything but Ok refuses the file.
ReadResult TakeWindowRead(std::string_view text, bool whole, MarketFileText& file) {
  WindowLine line;
  line.lineFeed = EndsLine(text);
  line.text = text.substr(0, text.size() - (line.lineFeed ? 1 : 0));
  // A line the reads cut in pieces would be read as several lines by the next add.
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

ReadResult ReadMarketFile(DosTextReader& reader, std::uint64_t size, MarketFileText& file) {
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
  while (!reader.Eof()) {
    const std::string_view text = reader.Read(kDailyReadSize);
    if (reader.LastReadHadNul()) return ReadResult::HasNul;
    const bool whole = lineStart && (EndsLine(text) || reader.Eof());
    const ReadResult taken = TakeWindowRead(text, whole, file);
    if (taken != ReadResult::Ok) {
      file.refusedLine = lineNumber;
      return taken;
    }
    lineStart = EndsLine(text);
    if (lineStart) ++lineNumber;
  }
  if (reader.Tell() != size) return ReadResult::Incomplete;
  for (std::size_t i = 1; i < file.bars.size(); ++i) file.bars[i - 1].next = &file.bars[i];
  return ReadResult::Ok;
}

// The line of the bar that takes the new prices: where the merge's walk stops, at the first bar
// not earlier than the new one, when that bar has its date (a file may hold a date twice, or
// its dates out of order). Null when the merge would not replace a bar.
const WindowLine* ReplacedLine(const MarketFileText& file, const DataList& added) {
  for (const WindowLine& line : file.window)
    if (line.bar != nullptr && line.bar->date >= added.date) return line.bar->date == added.date ? &line : nullptr;
  return nullptr;
}

// The new file: the head and every window line as they were, but for the line of the bar that
// took the new prices, and the new bar's line where the merge linked it.
class NewContent {
 public:
  NewContent(const MarketFileText& file, const DataList& added, AddOutcome merged) {
    content_.reserve(file.head.size() + 80 * (file.window.size() + 2));
    AppendCrLf(content_, file.head);
    const WindowLine* lastBar = nullptr;
    for (const WindowLine& line : file.window)
      if (line.bar != nullptr) lastBar = &line;
    const WindowLine* replaced = merged == AddOutcome::Replaced ? ReplacedLine(file, added) : nullptr;
    for (const WindowLine& line : file.window) {
      if (merged == AddOutcome::Inserted && line.bar == added.next) Line(BarText(added));
      if (&line == replaced)
        Line(BarText(*line.bar) + line.extra);
      else
        Line(line.text, line.lineFeed);
      if (merged == AddOutcome::Appended && &line == lastBar) Line(BarText(added));
    }
    if (merged == AddOutcome::OnlyBar) Line(BarText(added));
  }
  std::string Take() { return std::move(content_); }

 private:
  static std::string BarText(const DataList& bar) {
    std::string text = BarLine(bar);
    text.resize(text.size() - 2);
    return text;
  }
  void Line(std::string_view text, bool lineEnd = true) {
    if (open_) content_ += "\r\n";
    content_ += text;
    if (lineEnd) content_ += "\r\n";
    open_ = !lineEnd;
  }

  std::string content_;
  bool open_ = false;  // the last line written has no line end yet
};

// Whether the line of the bar that would take the new prices, with its extra fields, would be
// longer than one read holds.
bool ReplacedLineTooLong(const MarketFileText& file, const DataList& added) {
  const WindowLine* line = ReplacedLine(file, added);
  return line != nullptr && BarLine(added).size() - 2 + line->extra.size() > kLongestDailyLine;
}

// One add: the bar list lives as long as the operation, and NewData is released at its end
// whatever the outcome.
class AddOperation {
 public:
  explicit AddOperation(ProgramState& state) : state_(state) {}
  ~AddOperation() { state_.NewData.reset(); }
  AddOperation(const AddOperation&) = delete;
  AddOperation& operator=(const AddOperation&) = delete;

  AddOutcome Run();
  const Problems& Refusals() const { return problems_; }

 private:
  AddOutcome MergeIntoFile();
  // The refusal is returned, and shown by the caller once the operation has ended and the file
  // is no longer locked: a message box waits for the user, and a second writer must not wait
  // for it.
  AddOutcome Refuse(AddOutcome outcome, Problem problem) {
    problems_.push_back(std::move(problem));
    return outcome;
  }
  // A refusal about the market file.
  AddOutcome Refuse(AddOutcome outcome, ProblemKind kind, std::string detail = "") {
    return Refuse(outcome, Problem(kind, state_.MarketName, std::move(detail)));
  }

  ProgramState& state_;
  MarketFileText file_;
  Problems problems_;
};

AddOutcome AddOperation::Run() {
  if (!HasName(state_.MarketName)) return Refuse(AddOutcome::NoMarket, Problem(ProblemKind::NoMarketSelected));
  if (!state_.NewData) return AddOutcome::NoBar;
  if (std::string refusal = NewBarRefusal(*state_.NewData); !refusal.empty())
    return Refuse(AddOutcome::BadBar, Problem(ProblemKind::NewBarRefused, "", std::move(refusal)));
  const std::string& dataPath = state_.paths.dataDir;
  // A data directory that cannot be entered must not let a file of the same name elsewhere be
  // rewritten.
  const bool dataDirectory = dataPath.empty() || EnterDirectory(dataPath);
  const AddOutcome outcome = dataDirectory ? MergeIntoFile()
                                           : Refuse(AddOutcome::ImproperName, ProblemKind::ImproperFileName,
                                                    "the data directory " + dataPath + " cannot be entered");
  EnterDirectory(state_.Base_Path);
  return outcome;
}

AddOutcome AddOperation::MergeIntoFile() {
  const std::string& name = state_.MarketName;
  // One writer at a time, from the read to the rename: a second add waits for the first and then
  // merges into the file the first one wrote.
  WriterLock lock;
  LockOutcome locked = lock.Acquire(name, kWriterWait);
  if (locked == LockOutcome::Busy) return Refuse(AddOutcome::Busy, ProblemKind::MarketBeingChanged);
  std::string why = lock.Failure().detail;
  DosTextReader reader;
  // A descriptor of its own for the reader: with too few descriptors left, the system says so.
  if (locked == LockOutcome::Locked && !reader.Adopt(::dup(lock.Descriptor()))) {
    why = std::strerror(errno);
    locked = LockOutcome::Failed;
  }
  if (locked != LockOutcome::Locked)
    return Refuse(AddOutcome::ImproperName, ProblemKind::ImproperFileName, name + ": " + why);
  struct stat info {};
  const bool sized = ::fstat(lock.Descriptor(), &info) == 0;
  const ReadResult read =
      sized ? ReadMarketFile(reader, static_cast<std::uint64_t>(info.st_size), file_) : ReadResult::Incomplete;
  reader.Close();
  const std::string line = "line " + std::to_string(file_.refusedLine);
  const auto damaged = [&](const std::string& what) {
    return Refuse(AddOutcome::Unreadable,
                  Problem(ProblemKind::MarketWindowDamaged, name, line + " " + what, file_.refusedLine));
  };
  switch (read) {
    case ReadResult::Ok:
      break;
    case ReadResult::LongLine:
      return damaged("is longer than " + std::to_string(kLongestDailyLine) + " characters");
    case ReadResult::NotABar:
      return damaged("is not a daily bar");
    case ReadResult::OtherSeparator:
      return damaged("separates its fields with commas, tabs or backslashes, which Add Daily Data does not write");
    case ReadResult::HasNul:
      return Refuse(AddOutcome::Unreadable, ProblemKind::MarketHoldsNul);
    case ReadResult::DataAfterCtrlZ:
      return Refuse(AddOutcome::Unreadable, ProblemKind::MarketDataAfterEnd);
    case ReadResult::Incomplete:
      return Refuse(AddOutcome::Unreadable, ProblemKind::MarketReadCut);
  }
  if (ReplacedLineTooLong(file_, *state_.NewData))
    return Refuse(AddOutcome::BadBar,
                  Problem(ProblemKind::NewBarRefused, "",
                          "its line would be longer than " + std::to_string(kLongestDailyLine) + " characters"));
  DataList* bars = file_.bars.empty() ? nullptr : &file_.bars.front();
  const AddOutcome merged = MergeBar(bars, *state_.NewData);
  if (merged == AddOutcome::BeforeWindow)
    return Refuse(merged, ProblemKind::BeforeWindow,
                  "the window of " + name + " begins at " + std::to_string(file_.bars.front().date));
  std::string error;
  // The rename of the replacement could also replace a file the user may not write: such a file
  // stays as it was, as it did when it was opened for writing.
  if (::access(name.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
  } else {
    const std::optional<Problem> problem =
        ReplaceFile(name, NewContent(file_, *state_.NewData, merged).Take(), SyncPolicy::Synced);
    if (!problem) return merged;
    error = problem->detail;
  }
  return Refuse(AddOutcome::WriteFailed, ProblemKind::MarketNotWritten, error);
}

}  // namespace

bool ParseWindowLine(std::string_view text, DataList& bar, std::size_t* extra) {
  if (text.size() < kShortestBarLine) return false;
  std::string_view fields[kBarFields];
  std::size_t found = 0;
  std::size_t at = 0;
  while (found < kBarFields) {
    at = text.find_first_not_of(" \n", at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    fields[found++] = text.substr(at, end - at);
    at = end;
  }
  if (found < kBarFields || !IsDateField(fields[0])) return false;
  for (std::size_t i = 1; i < kBarFields; ++i)
    if (!IsDecimalField(fields[i])) return false;
  bar.date = ReadDigits(fields[0]);
  float* prices[] = {&bar.open, &bar.high, &bar.low, &bar.close};
  for (std::size_t i = 0; i < 4; ++i) *prices[i] = static_cast<float>(ParseDouble(std::string(fields[i + 1]).c_str()));
  bar.next = nullptr;
  if (extra != nullptr) *extra = at;
  return true;
}

std::string NewBarMessage(const std::string& refusal) { return "The new bar was not added: " + refusal + "."; }

std::string BarLine(const DataList& bar) {
  return FormatC("%lu    %f    %f    %f    %f\r\n", static_cast<unsigned long>(bar.date), static_cast<double>(bar.open),
                 static_cast<double>(bar.high), static_cast<double>(bar.low), static_cast<double>(bar.close));
}

AddOutcome MergeBar(DataList*& first, DataList& bar) {
  if (first == nullptr) {
    first = &bar;
    return AddOutcome::OnlyBar;
  }
  if (bar.date < first->date) return AddOutcome::BeforeWindow;
  DataList* before = nullptr;
  DataList* at = first;
  while (at != nullptr && at->date < bar.date) {
    before = at;
    at = at->next;
  }
  if (at == nullptr) {
    before->next = &bar;
    return AddOutcome::Appended;
  }
  if (at->date == bar.date) {
    at->open = bar.open;
    at->high = bar.high;
    at->low = bar.low;
    at->close = bar.close;
    return AddOutcome::Replaced;
  }
  // The walk stopped at a later bar, past at least the first one (its date is not later).
  bar.next = at;
  before->next = &bar;
  return AddOutcome::Inserted;
}

AddResult AddNewData(ProgramState& state, Platform& platform) {
  WaitCursor wait(platform);
  AddOperation operation(state);
  const AddOutcome outcome = operation.Run();
  return {outcome, operation.Refusals()};
}
