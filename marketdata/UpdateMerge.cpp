/*
 * Merges the daily bars of a source into the text of a market file. ReadSourceBars turns a CSV
 * text into bars already written as file lines, or into a refusal. PlanUpdate lists the file's
 * lines, checks that their dates rise, then walks them beside the source's bars, filling the plan
 * and the new text in one pass. UpdateMarketFile runs that planning inside RewriteMarketFile and
 * asks for a write only when something changes. Prices are compared as text of six decimals, and
 * the first bar refused ends the whole merge.
 */
#include "marketdata/UpdateMerge.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "base/CNumbers.h"
#include "marketdata/CsvImport.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/DailyNumbers.h"
#include "marketdata/NewBar.h"

namespace {

// The first five blank-separated fields of a bar's line, as the daily entry separates them.
using BarFields = std::array<std::string_view, 5>;
// The views point into `text`, which must outlive them; fields the line lacks stay empty.
BarFields Fields(std::string_view text) {
  BarFields fields;
  std::size_t at = 0;
  for (std::string_view& field : fields) {
    at = text.find_first_not_of(" \n", at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    field = text.substr(at, end - at);
    at = end;
  }
  return fields;
}

// Goes through a double, so different spellings of one price meet in the same text: "34576.6" and
// "34576.60" both give "34576.600000".
std::string SixDecimals(std::string_view field) { return FormatC("%f", ParseDouble(std::string(field).c_str())); }

bool StartsWithTag(std::string_view text) {
  std::string start;
  // Sixteen characters are enough, since the longest tag below has nine; lowering them lets
  // <!DOCTYPE match too.
  for (char c : text.substr(0, 16)) start.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (std::string_view tag : {"<!doctype", "<html", "<head", "<body", "<?xml", "<!--"})
    if (start.rfind(tag, 0) == 0) return true;
  return false;
}

// Whether a text is a web page rather than CSV: it opens with a tag of one (the bracketed CSV
// header <TICKER>,<DATE>,... opens with none of them).
bool IsHtml(std::string_view text) {
  // A UTF-8 byte order mark is no blank, so left in place it would hide the tag behind it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && StartsWithTag(text.substr(first));
}

// One line of the market file, as the update walks it.
struct FileLine {
  std::string_view text;  // without its line feed
  bool lineFeed = true;
  bool bar = false;        // whether the line is a bar
  std::uint32_t date = 0;  // its date, when it is
  std::string_view extra;  // the fields after the fifth
  int number = 0;          // from 1
};

// Every line of the file in order: the head's (bars where they are bars; headings and text of
// the head are kept as they are, as the daily entry keeps them) and the window's.
std::vector<FileLine> LinesOf(const MarketFileText& file) {
  // The lines hold views into `file`, so `file` must stay alive and unchanged while they are used.
  std::vector<FileLine> lines;
  lines.reserve(static_cast<std::size_t>(file.headLines) + file.window.size());
  const std::string_view head = file.head;
  int number = 0;
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t end = std::min(head.find('\n', at), head.size());
    FileLine line;
    line.text = head.substr(at, end - at);
    line.lineFeed = end < head.size();
    line.number = ++number;
    std::size_t extra = 0;
    if (WindowLineDate(head.substr(at, end + (line.lineFeed ? 1 : 0) - at), line.date, &extra)) {
      line.bar = true;
      // The line was handed over with its line feed, which `text` lacks, so the offset is held to
      // the end of `text`: substr throws on a start beyond it.
      line.extra = line.text.substr(std::min(extra, line.text.size()));
    }
    lines.push_back(line);
    at = end + 1;
  }
  for (const WindowLine& window : file.window)
    lines.push_back({window.text, window.lineFeed, window.bar != nullptr, window.bar != nullptr ? window.bar->date : 0,
                     window.extra, ++number});
  return lines;
}

// Why the file cannot take `source` as written with `extra` after it, or empty when it can.
std::string WrittenBarRefusal(const SourceBar& source, std::string_view extra) {
  // The line is parsed back from its written form, so the rules judge what the file would really
  // hold. A length of exactly kLongestDailyLine is still accepted.
  DataList bar;
  ParseWindowLine(source.text, bar);
  if (std::string refusal = NewBarRefusal(bar); !refusal.empty()) return refusal;
  if (source.text.size() + extra.size() > kLongestDailyLine)
    return "its line would be longer than " + std::to_string(kLongestDailyLine) + " characters";
  return {};
}

std::string ShortPrices(const std::array<std::string, 4>& prices) {
  std::string text;
  for (const std::string& price : prices) text += (text.empty() ? "" : " ") + ShortPrice(price);
  return text;
}

// The walk of the file's lines beside the source's bars, both in date order.
class UpdateWalk {
 public:
  // Keeps references to its arguments, which must outlive the walk. `source` must be oldest first
  // with each date once: a second bar of a date would be taken for a missing day.
  UpdateWalk(const std::string& name, const std::vector<SourceBar>& source, const UpdateOptions& options,
             UpdatePlan& plan, std::size_t expectedSize)
      : name_(name), source_(source), options_(options), plan_(plan), text_(expectedSize) {}

  // With file bars of 260105 and 260107 and source bars of 260102, 260106, 260107 and 260108, the
  // first is counted as before the file, the second inserted, the third compared and the last
  // appended.
  bool Run(const std::vector<FileLine>& lines) {
    const FileLine* lastBar = nullptr;
    for (const FileLine& line : lines)
      if (line.bar) lastBar = &line;
    // Days before the first bar are passed over here, before the walk, since Bar would otherwise
    // insert them as missing days. A file without bars has no first date, so nothing is left out.
    if (lastBar != nullptr)
      for (const FileLine& line : lines)
        if (line.bar) {
          while (next_ < source_.size() && source_[next_].date < line.date) ++plan_.beforeFirst, ++next_;
          break;
        }
    for (const FileLine& line : lines) {
      if (!line.bar) {
        text_.Line(line.text, line.lineFeed);
      } else if (!Bar(line)) {
        return false;
      }
      // The rest goes in right after the last bar, so text lines that follow that bar stay below
      // the new days.
      if (&line == lastBar && !AppendRest()) return false;
    }
    // Without a bar in the file, the whole source is appended after its text lines.
    return lastBar != nullptr || AppendRest();
  }
  Problems TakeProblems() { return std::move(problems_); }
  std::string TakeText() { return text_.Take(); }

 private:
  bool Bar(const FileLine& line) {
    const std::uint32_t date = line.date;
    // Run has already passed over the days before the first bar, so what is taken here lies
    // between two bars of the file.
    while (next_ < source_.size() && source_[next_].date < date) {
      if (!Write(source_[next_], {})) return false;
      plan_.inserted.push_back(source_[next_++].date);
    }
    if (next_ == source_.size() || source_[next_].date != date) {
      text_.Line(line.text, line.lineFeed);
      return true;
    }
    const SourceBar& source = source_[next_++];
    const BarFields fields = Fields(line.text);
    std::array<std::string, 4> file;
    bool same = true;
    // Field 0 is the date, so price i stands in field i + 1.
    for (std::size_t i = 0; i < 4; ++i) {
      // A field written as the source's six decimals needs no second writing.
      file[i] = fields[i + 1] == source.prices[i] ? source.prices[i] : SixDecimals(fields[i + 1]);
      same = same && file[i] == source.prices[i];
    }
    if (same) {
      text_.Line(line.text, line.lineFeed);
      return true;
    }
    // Recorded before the choice is made, so the plan lists a differing day whether its bar is
    // kept or replaced.
    plan_.differences.push_back({date, ShortPrices(file), ShortPrices(source.prices)});
    if (!options_.replaceChanged) {
      text_.Line(line.text, line.lineFeed);
      return true;
    }
    // The fields after the fifth come from the file's line, as the source's text would otherwise
    // drop them.
    if (!Write(source, line.extra)) return false;
    plan_.replaced = true;
    return true;
  }
  bool AppendRest() {
    for (; next_ < source_.size(); ++next_) {
      if (!Write(source_[next_], {})) return false;
      plan_.appended.push_back(source_[next_].date);
    }
    return true;
  }
  // On a refusal the false travels up through Run to PlanUpdate, which returns the problem and
  // never takes the half-built text.
  bool Write(const SourceBar& source, std::string_view extra) {
    if (std::string refusal = WrittenBarRefusal(source, extra); !refusal.empty()) {
      problems_.push_back(Problem(ProblemKind::Refused, name_,
                                  name_ + ": the source's bar of " + std::to_string(source.date) +
                                      " was not taken: " + refusal + "; it was not changed."));
      return false;
    }
    text_.Line(source.text + std::string(extra));
    return true;
  }

  const std::string& name_;
  const std::vector<SourceBar>& source_;
  const UpdateOptions& options_;
  UpdatePlan& plan_;
  RewrittenText text_;
  std::size_t next_ = 0;  // the first source bar not yet taken
  // Holds at most one refusal, since the walk stops at the first.
  Problems problems_;
};

// A refusal when the file's dates do not rise from bar to bar.
Problems DatesRise(const std::string& name, const std::vector<FileLine>& lines) {
  const FileLine* previous = nullptr;
  for (const FileLine& line : lines) {
    if (!line.bar) continue;
    // Equal dates are refused as well: the walk takes one source bar for a date and could not pair
    // it with two lines. Lines that are no bars do not reset `previous`.
    if (previous != nullptr && line.date <= previous->date)
      return {Problem(ProblemKind::Refused, name,
                      name + ": line " + std::to_string(line.number) + ": the date " + std::to_string(line.date) +
                          " does not follow the date " + std::to_string(previous->date) + " of line " +
                          std::to_string(previous->number) +
                          "; the update merges only into a file whose dates rise; it was not changed.",
                      line.number)};
    previous = &line;
  }
  return {};
}

}  // namespace

SourceBars ReadSourceBars(std::string_view csv, const std::string& file, const CsvReadOptions& options) {
  SourceBars result;
  // Asked before the conversion, so that an error page is named as such rather than reported as a
  // CSV that cannot be read.
  if (IsHtml(csv)) {
    result.refusal = "the source answered HTML, not CSV";
    return result;
  }
  const CsvImportResult converted = ConvertCsv(csv, file, options);
  if (!converted.ok()) {
    const Problem& refusal = *converted.read.refusal;
    result.refusal = "the source answered no CSV of daily bars: " +
                     (refusal.line > 0 ? "line " + std::to_string(refusal.line) + ": " : std::string()) +
                     refusal.detail;
    if (converted.read.needsDateOrder)
      result.refusal += "; give the order of day and month (dmy: day first, mdy: month first)";
    return result;
  }
  // A date given twice is no row lost: the later one is kept, as the import keeps it.
  Problems unreadable;
  // Repeated dates are told apart only by how the import's message begins; if that wording
  // changes, they would count as unreadable and refuse the whole source.
  for (const Problem& row : converted.read.leftOut)
    if (row.detail.rfind("a date given again", 0) != 0) unreadable.push_back(row);
  if (!unreadable.empty()) {
    result.refusal = "the source holds " + std::to_string(unreadable.size()) +
                     (unreadable.size() == 1 ? " row" : " rows") + " that cannot be read as a daily bar (";
    const std::vector<std::string> notes = LeftOutNotes(unreadable);
    for (std::size_t i = 0; i < notes.size(); ++i) result.refusal += (i > 0 ? "; " : "") + notes[i];
    result.refusal += ")";
    return result;
  }
  const std::string_view content = converted.content;
  result.bars.reserve(converted.bars);
  for (std::size_t at = 0; at < content.size();) {
    // Each converted line, the last one too, must end in CR LF, because the step to the next line
    // counts on both characters.
    const std::size_t end = content.find("\r\n", at);
    const std::string_view line = content.substr(at, end - at);
    SourceBar bar;
    // Copied into the bar's own string, since `converted` and the view into it end with this
    // function.
    bar.text = line;
    const BarFields fields = Fields(line);
    bar.date = ReadDigits(fields[0]);
    for (std::size_t i = 0; i < 4; ++i) bar.prices[i] = fields[i + 1];
    result.bars.push_back(std::move(bar));
    at = end + 2;
  }
  return result;
}

Problems PlanUpdate(const std::string& name, const MarketFileText& file, const std::vector<SourceBar>& source,
                    const UpdateOptions& options, UpdatePlan& plan, std::string* content) {
  const std::vector<FileLine> lines = LinesOf(file);
  // Must come before the walk, which finds missing days by comparing dates and relies on their
  // order.
  if (Problems order = DatesRise(name, lines); !order.empty()) return order;
  // Allows 80 characters for each window line and source bar and two lines more: a head of 100
  // characters, 10 window lines and 5 bars give 100 + 80 * 17 = 1460.
  UpdateWalk walk(name, source, options, plan, file.head.size() + 80 * (file.window.size() + source.size() + 2));
  if (!walk.Run(lines)) return walk.TakeProblems();
  // `content` may be null when only the plan is wanted, and is left untouched when nothing
  // changes.
  if (content != nullptr && plan.Changes()) *content = walk.TakeText();
  return {};
}

FileUpdate UpdateMarketFile(const std::string& path, const std::string& name, const std::vector<SourceBar>& source,
                            const UpdateOptions& options) {
  FileUpdate update;
  const RewriteResult rewrite = RewriteMarketFile(
      path,
      [&](MarketFileText& file) {
        MergedFile merged;
        merged.refusals = PlanUpdate(name, file, source, options, update.plan, &merged.content);
        // A refused plan may already list days taken before the refusal, so Changes() alone is not
        // enough. A dry run still fills the plan.
        merged.write = merged.refusals.empty() && update.plan.Changes() && !options.dryRun;
        return merged;
      },
      name);
  update.outcome = rewrite.outcome;
  update.problems = rewrite.problems;
  return update;
}

std::string ShortPrice(std::string_view sixDecimals) {
  std::string text(sixDecimals);
  // Without a point the ending zeros belong to the number: "34600" must not become "346".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // "34600.000000" has by now lost its zeros and stands as "34600.", so the point goes as well.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}
