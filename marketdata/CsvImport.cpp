#include "marketdata/CsvImport.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "base/CNumbers.h"
#include "base/InputFile.h"

namespace {

constexpr std::size_t kExamplesPerKind = 5;
// The loader reads 80 characters at a time: a longer line would be split into two bars.
constexpr std::size_t kMaxLineChars = 79;

struct Bar {
  int year = 0, month = 0, day = 0;
  double open = 0, high = 0, low = 0, close = 0;
  std::size_t line = 0;
  const char* dateForm = "";
  long Key() const { return (static_cast<long>(year) * 100 + month) * 100 + day; }
};

enum Column { kDate, kOpen, kHigh, kLow, kClose, kColumns };

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n\"'";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The fields of a line. A field in double quotes may hold the separator ("1,234.50"); the
// quotes are not part of it (a doubled quote inside stands for one, and is kept doubled: no
// field the import reads holds one).
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = start;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t') && line[at] != separator) ++at;
    if (at < line.size() && line[at] == '"') {
      std::size_t close = at + 1;
      while ((close = line.find('"', close)) != std::string_view::npos && close + 1 < line.size() &&
             line[close + 1] == '"')
        close += 2;
      if (close != std::string_view::npos) {
        fields.push_back(line.substr(at + 1, close - at - 1));
        at = line.find(separator, close + 1);
        if (at == std::string_view::npos) return fields;
        start = at + 1;
        continue;
      }
    }
    at = line.find(separator, start);
    fields.push_back(Trim(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) return fields;
    start = at + 1;
  }
}

std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text)
    if (c != '<' && c != '>' && c != '_' && c != ' ')
      lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower;
}

char DetectSeparator(std::string_view header) {
  const std::array<char, 3> candidates = {',', ';', '\t'};
  char best = ',';
  std::ptrdiff_t most = 0;
  for (char c : candidates) {
    const auto n = std::count(header.begin(), header.end(), c);
    if (n > most) most = n, best = c;
  }
  return best;
}

std::optional<std::array<std::size_t, kColumns>> FindColumns(const std::vector<std::string_view>& header) {
  static const std::map<std::string, Column> names = {
      {"date", kDate}, {"open", kOpen}, {"high", kHigh}, {"low", kLow}, {"close", kClose}};
  std::array<std::size_t, kColumns> at;
  at.fill(SIZE_MAX);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const auto found = names.find(Lower(header[i]));
    if (found != names.end() && at[found->second] == SIZE_MAX) at[found->second] = i;
  }
  for (std::size_t column : at)
    if (column == SIZE_MAX) return std::nullopt;
  return at;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
  return AllDigits(digits) && digits.size() <= 4 ? std::stoi(std::string(digits)) : -1;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// A day of the calendar: 2023-02-31 is not one.
bool ValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// YYYY-MM-DD (a time after it is ignored), YYYYMMDD or M/D/YYYY.
bool ParseDate(std::string_view text, Bar& bar) {
  text = text.substr(0, text.find_first_of(" T"));
  int year = -1, month = -1, day = -1;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year = Number(text.substr(0, 4)), month = Number(text.substr(5, 2)), day = Number(text.substr(8, 2));
    bar.dateForm = "YYYY-MM-DD";
  } else if (text.size() == 8 && AllDigits(text)) {
    year = Number(text.substr(0, 4)), month = Number(text.substr(4, 2)), day = Number(text.substr(6, 2));
    bar.dateForm = "YYYYMMDD";
  } else {
    bar.dateForm = "M/D/YYYY";
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos || text.size() - second - 1 != 4) return false;
    month = Number(text.substr(0, first));
    day = Number(text.substr(first + 1, second - first - 1));
    year = Number(text.substr(second + 1));
  }
  if (!ValidDate(year, month, day)) return false;
  bar.year = year, bar.month = month, bar.day = day;
  return true;
}

// Whether `text` groups the digits before its point in threes with commas: 1,234.50.
bool GroupedThousands(std::string_view text) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  const std::size_t first = whole.find(',');
  if (first == 0 || first > 3) return false;
  for (std::size_t at = first; at < whole.size(); at += 4)
    if (whole[at] != ',' || !AllDigits(whole.substr(at + 1, 3)) || whole.substr(at + 1).size() < 3) return false;
  return AllDigits(whole.substr(0, first));
}

// A price field must be a number as a whole. Where semicolons or tabs separate the fields, a
// decimal comma is taken for a point, as such files write it; where commas do, a quoted field
// may group its thousands with commas.
bool ParsePrice(std::string_view field, char separator, double& value) {
  if (field.empty()) return false;
  std::string text(field);
  if (separator != ',' && text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
  if (separator == ',' && text.find(',') != std::string::npos) {
    if (!GroupedThousands(text)) return false;
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  }
  const char* end = nullptr;
  value = ParseDouble(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// Collects what was dropped, kind by kind: the first few line numbers and a count.
class DropLog {
 public:
  void Add(const std::string& kind, std::size_t line) {
    auto& entry = kinds_[kind];
    if (entry.lines.size() < kExamplesPerKind) entry.lines.push_back(line);
    ++entry.count;
    if (entry.order == 0) entry.order = ++order_;
  }
  std::vector<std::string> Notes() const {
    std::vector<std::pair<int, std::string>> notes;
    for (const auto& [kind, entry] : kinds_) {
      std::string note =
          "dropped " + std::to_string(entry.count) + (entry.count == 1 ? " row" : " rows") + " with " + kind + ": line";
      note += entry.lines.size() > 1 ? "s " : " ";
      for (std::size_t i = 0; i < entry.lines.size(); ++i) note += (i > 0 ? ", " : "") + std::to_string(entry.lines[i]);
      if (entry.count > entry.lines.size()) note += ", ...";
      notes.emplace_back(entry.order, std::move(note));
    }
    std::sort(notes.begin(), notes.end());
    std::vector<std::string> texts;
    for (auto& note : notes) texts.push_back(std::move(note.second));
    return texts;
  }

 private:
  struct Entry {
    std::vector<std::size_t> lines;
    std::size_t count = 0;
    int order = 0;
  };
  std::map<std::string, Entry> kinds_;
  int order_ = 0;
};

std::string FormatLine(const Bar& bar) {
  const unsigned long date = static_cast<unsigned long>((bar.year % 100) * 10000 + bar.month * 100 + bar.day);
  return FormatC("%lu    %f    %f    %f    %f\r\n", date, bar.open, bar.high, bar.low, bar.close);
}

// A price as the file will hold it: six decimals.
double AsWritten(double price) { return ParseDouble(FormatC("%f", price).c_str()); }

// Reads the rows after the header; returns the bars that pass every check.
std::vector<Bar> ReadRows(std::string_view csv, std::size_t& lineNumber, char separator,
                          const std::array<std::size_t, kColumns>& at, DropLog& drops) {
  std::vector<Bar> bars;
  const std::size_t needed = *std::max_element(at.begin(), at.end()) + 1;
  while (!csv.empty()) {
    const auto end = csv.find('\n');
    const std::string_view line = csv.substr(0, end);
    csv = end == std::string_view::npos ? std::string_view() : csv.substr(end + 1);
    ++lineNumber;
    if (Trim(line).empty()) continue;
    const auto fields = Split(line, separator);
    Bar bar;
    bar.line = lineNumber;
    if (fields.size() < needed) {
      drops.Add("too few fields", lineNumber);
      continue;
    }
    if (!ParseDate(fields[at[kDate]], bar)) {
      drops.Add("a date that is not a date", lineNumber);
      continue;
    }
    double* prices[] = {&bar.open, &bar.high, &bar.low, &bar.close};
    bool priced = true, missing = false;
    for (int i = 0; i < 4 && priced; ++i) {
      missing = fields[at[kOpen + i]].empty();
      priced = ParsePrice(fields[at[kOpen + i]], separator, *prices[i]);
    }
    if (!priced) {
      drops.Add(missing ? "a missing price" : "a price that is not a number", lineNumber);
    } else if (AsWritten(bar.open) <= 0 || AsWritten(bar.high) <= 0 || AsWritten(bar.low) <= 0 ||
               AsWritten(bar.close) <= 0) {
      drops.Add("a price not above 0", lineNumber);
    } else if (bar.high < bar.low) {
      drops.Add("a high below the low", lineNumber);
    } else if (FormatLine(bar).size() - 1 > kMaxLineChars) {
      drops.Add("a price too large for a market file line", lineNumber);
    } else {
      bars.push_back(bar);
    }
  }
  return bars;
}

// Sorted by date; of equal dates the last in the file wins.
void SortAndDeduplicate(std::vector<Bar>& bars, DropLog& drops) {
  std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.Key() < b.Key(); });
  std::vector<Bar> kept;
  for (const Bar& bar : bars) {
    if (!kept.empty() && kept.back().Key() == bar.Key()) {
      drops.Add("a date given again later (the later row is kept)", kept.back().line);
      kept.back() = bar;
    } else {
      kept.push_back(bar);
    }
  }
  bars = std::move(kept);
}

// Text whose lines end with a carriage return alone (old Macintosh files) as lines ending with
// line feeds; empty when no line ends that way.
std::string LineFeedsForLoneReturns(std::string_view csv) {
  std::string converted;
  for (std::size_t at = csv.find('\r'); at != std::string_view::npos; at = csv.find('\r', at + 1)) {
    if (at + 1 < csv.size() && csv[at + 1] == '\n') continue;
    if (converted.empty()) converted = csv;
    converted[at] = '\n';
  }
  return converted;
}

}  // namespace

CsvImportResult ConvertCsv(std::string_view csv) {
  const std::string converted = LineFeedsForLoneReturns(csv);
  if (!converted.empty()) csv = converted;
  CsvImportResult result;
  if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
  std::size_t lineNumber = 0;
  std::string_view header;
  while (!csv.empty() && Trim(header).empty()) {
    const auto end = csv.find('\n');
    header = csv.substr(0, end);
    csv = end == std::string_view::npos ? std::string_view() : csv.substr(end + 1);
    ++lineNumber;
  }
  if (Trim(header).empty()) {
    result.error = "the file is empty";
    return result;
  }
  const char separator = DetectSeparator(header);
  result.separator = separator;
  const std::vector<std::string_view> headerFields = Split(header, separator);
  const auto columns = FindColumns(headerFields);
  if (!columns) {
    result.error = "the header does not name the columns Date, Open, High, Low and Close";
    return result;
  }
  for (const std::size_t column : *columns)
    result.columns.emplace_back(std::string(headerFields[column]), static_cast<int>(column) + 1);
  DropLog drops;
  std::vector<Bar> bars = ReadRows(csv, lineNumber, separator, *columns, drops);
  SortAndDeduplicate(bars, drops);
  result.notes = drops.Notes();
  if (!bars.empty()) {
    // A two-digit year cannot keep days of two centuries in order: the most recent one is kept.
    const int century = bars.back().year / 100;
    const auto first =
        std::find_if(bars.begin(), bars.end(), [century](const Bar& b) { return b.year / 100 == century; });
    const auto leftOut = static_cast<std::size_t>(first - bars.begin());
    if (leftOut > 0) {
      result.notes.push_back("left out " + std::to_string(leftOut) + (leftOut == 1 ? " row" : " rows") + " before " +
                             std::to_string(century * 100) + ": a two-digit year keeps the days of one century only");
      bars.erase(bars.begin(), first);
    }
  }
  if (bars.empty()) {
    result.error = "no row holds a complete daily bar";
    return result;
  }
  for (const Bar& bar : bars) {
    result.content += FormatLine(bar);
    if (std::find(result.dateForms.begin(), result.dateForms.end(), bar.dateForm) == result.dateForms.end())
      result.dateForms.push_back(bar.dateForm);
  }
  result.ok = true;
  result.bars = bars.size();
  result.firstYear = bars.front().year;
  result.lastYear = bars.back().year;
  result.firstDate =
      static_cast<unsigned>((bars.front().year % 100) * 10000 + bars.front().month * 100 + bars.front().day);
  result.lastDate = static_cast<unsigned>((bars.back().year % 100) * 10000 + bars.back().month * 100 + bars.back().day);
  return result;
}

std::string SeparatorName(char separator) {
  switch (separator) {
    case ';':
      return "semicolon";
    case '\t':
      return "tab";
    default:
      return "comma";
  }
}

bool ReadCsvFile(const std::string& path, std::string& text, std::string& reason) {
  constexpr std::size_t kMaxInput = std::size_t{1} << 30;
  InputOpening opened = OpenRegularFile(path);
  std::optional<Problem> problem = std::move(opened.problem);
  if (opened.fd >= 0) {
    problem = ReadAtMost(opened.fd, kMaxInput, text, path);
    ::close(opened.fd);
  }
  if (problem) reason = problem->detail;
  return !problem;
}

std::string ImportedText(const std::string& out, const CsvImportResult& result) {
  return out + ": " + std::to_string(result.bars) + " daily bars from " + std::to_string(result.firstYear) + " to " +
         std::to_string(result.lastYear) + " (dates " + std::to_string(result.firstDate) + " to " +
         std::to_string(result.lastDate) + ")";
}
