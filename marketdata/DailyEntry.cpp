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
#include "platform/Platform.h"

namespace {

constexpr std::size_t kShortestBarLine = 10;  // line feed included
constexpr std::size_t kBarFields = 5;

enum class ReadResult { Ok, HasNul, DataAfterCtrlZ, Incomplete };

// The market file as the rewrite sees it.
struct MarketFileText {
  std::string head;           // the reads before the window, as read
  std::deque<DataList> bars;  // the window's bars; a deque keeps their addresses
  std::string rest;           // the line that stopped the parsing and all after it, as read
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

ReadResult ReadMarketFile(DosTextReader& reader, std::uint64_t size, MarketFileText& file) {
  long long count = 0;
  const ReadResult counted = CountReads(reader, size, count);
  if (counted != ReadResult::Ok) return counted;
  reader.Rewind();
  for (long long read = 0; read < count - kWindowReads; ++read) file.head.append(reader.Read(kDailyReadSize));
  bool parsing = true;
  while (!reader.Eof()) {
    const std::string_view text = reader.Read(kDailyReadSize);
    if (reader.LastReadHadNul()) return ReadResult::HasNul;
    DataList bar;
    if (parsing && ParseWindowLine(text, bar)) {
      file.bars.push_back(bar);
      continue;
    }
    parsing = false;
    file.rest.append(text);
  }
  if (reader.Tell() != size) return ReadResult::Incomplete;
  for (std::size_t i = 1; i < file.bars.size(); ++i) file.bars[i - 1].next = &file.bars[i];
  return ReadResult::Ok;
}

std::string NewContent(const MarketFileText& file, const DataList* first) {
  std::string content;
  content.reserve(file.head.size() + file.rest.size() + 64 * (file.bars.size() + 1));
  AppendCrLf(content, file.head);
  for (const DataList* bar = first; bar != nullptr; bar = bar->next) content += BarLine(*bar);
  AppendCrLf(content, file.rest);
  return content;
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
  const std::string& dataPath = state_.PathBoxData.inputLineData;
  // A data directory that cannot be entered must not let a file of the same name elsewhere be
  // rewritten.
  const bool dataDirectory = dataPath.empty() || EnterDirectory(dataPath);
  const AddOutcome outcome =
      dataDirectory ? MergeIntoFile() : Refuse(AddOutcome::ImproperName, ProblemKind::ImproperFileName);
  EnterDirectory(state_.Base_Path);
  return outcome;
}

AddOutcome AddOperation::MergeIntoFile() {
  const std::string& name = state_.MarketName;
  // One writer at a time, from the read to the rename: a second add waits for the first and then
  // merges into the file the first one wrote.
  WriterLock lock;
  const LockOutcome locked = lock.Acquire(name);
  if (locked == LockOutcome::Busy) return Refuse(AddOutcome::Busy, ProblemKind::MarketBeingChanged);
  DosTextReader reader;
  if (locked != LockOutcome::Locked || !reader.Adopt(::dup(lock.Descriptor())))
    return Refuse(AddOutcome::ImproperName, ProblemKind::ImproperFileName);
  struct stat info {};
  const bool sized = ::fstat(lock.Descriptor(), &info) == 0;
  const ReadResult read =
      sized ? ReadMarketFile(reader, static_cast<std::uint64_t>(info.st_size), file_) : ReadResult::Incomplete;
  reader.Close();
  switch (read) {
    case ReadResult::Ok:
      break;
    case ReadResult::HasNul:
      return Refuse(AddOutcome::Unreadable, ProblemKind::MarketHoldsNul);
    case ReadResult::DataAfterCtrlZ:
      return Refuse(AddOutcome::Unreadable, ProblemKind::MarketDataAfterEnd);
    case ReadResult::Incomplete:
      return Refuse(AddOutcome::Unreadable, ProblemKind::MarketReadCut);
  }
  DataList* bars = file_.bars.empty() ? nullptr : &file_.bars.front();
  const AddOutcome merged = MergeBar(bars, *state_.NewData);
  if (merged == AddOutcome::BeforeWindow) return Refuse(merged, ProblemKind::BeforeWindow);
  std::string error;
  // The rename of the replacement could also replace a file the user may not write: such a file
  // stays as it was, as it did when it was opened for writing.
  if (::access(name.c_str(), W_OK) != 0)
    error = std::strerror(errno);
  else if (ReplaceFile(name, NewContent(file_, bars), SyncPolicy::Synced, &error))
    return merged;
  return Refuse(AddOutcome::WriteFailed, ProblemKind::MarketNotWritten, error);
}

}  // namespace

bool ParseWindowLine(std::string_view text, DataList& bar) {
  if (text.size() < kShortestBarLine) return false;
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (fields.size() < kBarFields) {
    at = text.find_first_not_of(" \n", at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    fields.emplace_back(text.substr(at, end - at));
    at = end;
  }
  if (fields.size() < kBarFields) return false;
  bar.date = ReadDigits(fields[0]);
  bar.open = static_cast<float>(ParseDouble(fields[1].c_str()));
  bar.high = static_cast<float>(ParseDouble(fields[2].c_str()));
  bar.low = static_cast<float>(ParseDouble(fields[3].c_str()));
  bar.close = static_cast<float>(ParseDouble(fields[4].c_str()));
  bar.next = nullptr;
  return true;
}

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
