#include "marketdata/DailyEntry.h"

#include <vector>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "marketdata/DailyNumbers.h"
#include "marketdata/DecimalText.h"
#include "marketdata/MarketRewrite.h"
#include "marketdata/NewBar.h"
#include "platform/Platform.h"

namespace {

constexpr std::size_t kShortestBarLine = 10;  // line feed included
constexpr std::size_t kBarFields = 5;

bool HasName(const std::string& name) { return name.find_first_not_of(' ') != std::string::npos; }

// A date field: digits, perhaps with a fraction (930615.0).
bool IsDateField(std::string_view field) {
  std::size_t at = SkipDigits(field, 0);
  if (at == 0) return false;
  if (at < field.size() && field[at] == '.') at = SkipDigits(field, at + 1);
  return at == field.size();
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
std::string NewContent(const MarketFileText& file, const DataList& added, AddOutcome merged) {
  RewrittenText text(file.head.size() + 80 * (file.window.size() + 2));
  text.Head(file.head);
  const WindowLine* lastBar = nullptr;
  for (const WindowLine& line : file.window)
    if (line.bar != nullptr) lastBar = &line;
  const WindowLine* replaced = merged == AddOutcome::Replaced ? ReplacedLine(file, added) : nullptr;
  for (const WindowLine& line : file.window) {
    if (merged == AddOutcome::Inserted && line.bar == added.next) text.Line(BarText(added));
    if (&line == replaced)
      text.Line(BarText(*line.bar) + line.extra);
    else
      text.Line(line.text, line.lineFeed);
    if (merged == AddOutcome::Appended && &line == lastBar) text.Line(BarText(added));
  }
  if (merged == AddOutcome::OnlyBar) text.Line(BarText(added));
  return text.Take();
}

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
  const DataList& added = *state_.NewData;
  AddOutcome merged = AddOutcome::NoBar;
  const RewriteResult rewrite = RewriteMarketFile(name, [&](MarketFileText& file) {
    MergedFile result;
    if (ReplacedLineTooLong(file, added)) {
      merged = AddOutcome::BadBar;
      result.refusals.push_back(
          Problem(ProblemKind::NewBarRefused, "",
                  "its line would be longer than " + std::to_string(kLongestDailyLine) + " characters"));
      return result;
    }
    DataList* bars = file.bars.empty() ? nullptr : &file.bars.front();
    merged = MergeBar(bars, *state_.NewData);
    if (merged == AddOutcome::BeforeWindow) {
      result.refusals.push_back(
          Problem(ProblemKind::BeforeWindow, name,
                  "the window of " + name + " begins at " + std::to_string(file.bars.front().date)));
      return result;
    }
    result.write = true;
    result.content = NewContent(file, *state_.NewData, merged);
    return result;
  });
  problems_.insert(problems_.end(), rewrite.problems.begin(), rewrite.problems.end());
  switch (rewrite.outcome) {
    case RewriteOutcome::Written:
      return merged;
    case RewriteOutcome::Refused:
      return merged;
    case RewriteOutcome::Busy:
      return AddOutcome::Busy;
    case RewriteOutcome::NotOpened:
      return AddOutcome::ImproperName;
    case RewriteOutcome::Unreadable:
      return AddOutcome::Unreadable;
    case RewriteOutcome::Unchanged:
    case RewriteOutcome::WriteFailed:
      break;
  }
  return AddOutcome::WriteFailed;
}

}  // namespace

namespace {

// The five fields of a window line when it is a bar, and where the fields after them begin.
bool BarFields(std::string_view text, std::string_view (&fields)[kBarFields], std::size_t& extra) {
  if (text.size() < kShortestBarLine) return false;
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
  extra = at;
  return true;
}

}  // namespace

bool ParseWindowLine(std::string_view text, DataList& bar, std::size_t* extra) {
  std::string_view fields[kBarFields];
  std::size_t rest = 0;
  if (!BarFields(text, fields, rest)) return false;
  bar.date = ReadDigits(fields[0]);
  float* prices[] = {&bar.open, &bar.high, &bar.low, &bar.close};
  for (std::size_t i = 0; i < 4; ++i) *prices[i] = static_cast<float>(ParseDouble(std::string(fields[i + 1]).c_str()));
  bar.next = nullptr;
  if (extra != nullptr) *extra = rest;
  return true;
}

bool WindowLineDate(std::string_view text, std::uint32_t& date, std::size_t* extra) {
  std::string_view fields[kBarFields];
  std::size_t rest = 0;
  if (!BarFields(text, fields, rest)) return false;
  date = ReadDigits(fields[0]);
  if (extra != nullptr) *extra = rest;
  return true;
}

std::string NewBarMessage(const std::string& refusal) { return "The new bar was not added: " + refusal + "."; }

std::string BarText(const DataList& bar) {
  return FormatC("%lu    %f    %f    %f    %f", static_cast<unsigned long>(bar.date), static_cast<double>(bar.open),
                 static_cast<double>(bar.high), static_cast<double>(bar.low), static_cast<double>(bar.close));
}

std::string BarLine(const DataList& bar) { return BarText(bar) + "\r\n"; }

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
