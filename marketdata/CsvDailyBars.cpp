/*
 * Turns the text of a CSV file into daily bars sorted by date, one for each date, or into a
 * refusal that says why. The header settles the separator and the columns; then the rows are gone
 * through twice. The first pass only collects evidence of how dates and numbers are written, and
 * the second reads the rows under the forms decided from it. A faulty row is left out with its
 * line number, while contradictory forms, or an order of day and month that stays open, refuse the
 * whole file. Bars are then formatted as market file lines, and rows left out are summed up as
 * notes.
 */
#include "marketdata/CsvDailyBars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "base/CNumbers.h"
#include "marketdata/CsvText.h"

namespace {

// Caps the line numbers a note lists; the rows beyond it are still counted.
constexpr std::size_t kExamplesPerKind = 5;
// The loader reads 80 characters at a time: a longer line would be split into two bars.
constexpr std::size_t kMaxLineChars = 79;
// Stands alone when the header has no rows after it, and otherwise follows the reason of the first
// faulty row.
constexpr char kNoBar[] = "no row holds a complete daily bar";

// The four prices must stay consecutive and in this order: the loops from kOpen to kClose and the
// tables in ReadPrices index by it. kColumns is the count that sizes the array.
enum Column { kDate, kOpen, kHigh, kLow, kClose, kColumns };
using Columns = std::array<std::size_t, kColumns>;

// Quotes count as blanks here, so a line of nothing but blanks and quotes is taken as empty. The
// result is a view into the same text, not a copy.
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
    // Blanks before an opening quote are passed over, but a tab that is itself the separator stops
    // the scan. Without that test an empty field in a tab-separated line would be swallowed by a
    // quoted one after it.
    std::size_t at = start;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t') && line[at] != separator) ++at;
    if (at < line.size() && line[at] == '"') {
      // A quote followed at once by another is a doubled one and is stepped over as a pair, so
      // only a single quote closes the field. If none is found, the field is split like an
      // unquoted one, and Trim takes off the stray opening quote.
      std::size_t close = at + 1;
      while ((close = line.find('"', close)) != std::string_view::npos && close + 1 < line.size() &&
             line[close + 1] == '"')
        close += 2;
      if (close != std::string_view::npos) {
        fields.push_back(line.substr(at + 1, close - at - 1));
        // Whatever stands between the closing quote and the next separator is dropped.
        at = line.find(separator, close + 1);
        if (at == std::string_view::npos) return fields;
        start = at + 1;
        continue;
      }
    }
    // A line that ends in a separator yields one more, empty field: "a,b," gives three. A missing
    // last price is thus seen as an empty field and not as a missing column.
    at = line.find(separator, start);
    fields.push_back(Trim(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) return fields;
    start = at + 1;
  }
}

// A header field as the column names are compared: ASCII lower case, without brackets,
// underscores and blanks. The user's locale plays no part (in a Turkish one, "I" is no "i").
std::string Folded(std::string_view text) {
  // For example "<DATE>" becomes "date", while "Adj Close" becomes "adjclose" and so is not
  // mistaken for "close".
  std::string folded;
  for (char c : text) {
    if (c == '<' || c == '>' || c == '_' || c == ' ') continue;
    folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return folded;
}

// The most frequent candidate in the header wins. The comparison is strict, so a tie goes to the
// earlier candidate and a header with none of them gives a comma.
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

// Gives the index of each needed column, whatever their order; other columns are ignored. SIZE_MAX
// marks a column not found yet, so the first of two columns with the same name is used, and one
// still missing at the end gives nullopt.
std::optional<Columns> FindColumns(const std::vector<std::string_view>& header) {
  static const std::map<std::string, Column> names = {
      {"date", kDate}, {"open", kOpen}, {"high", kHigh}, {"low", kLow}, {"close", kClose}};
  Columns at;
  at.fill(SIZE_MAX);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const auto found = names.find(Folded(header[i]));
    if (found != names.end() && at[found->second] == SIZE_MAX) at[found->second] = i;
  }
  for (std::size_t column : at)
    if (column == SIZE_MAX) return std::nullopt;
  return at;
}

// The rows after the header, line by line with their numbers; blank lines are skipped.
class Rows {
 public:
  // lineNumber is the line already consumed, the header's, so the first row gets the number after
  // it. The object holds only a view and a position, and a copy is therefore a separate reader
  // that starts at the same row.
  Rows(std::string_view text, std::size_t lineNumber, char separator)
      : text_(text), line_(lineNumber), separator_(separator) {}
  // Hands out views into the text, which must outlive the fields. Returns false at the end and
  // leaves both outputs as they were.
  bool Next(std::vector<std::string_view>& fields, std::size_t& line) {
    while (!text_.empty()) {
      const auto end = text_.find('\n');
      const std::string_view row = text_.substr(0, end);
      text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
      // Counted before the blank test, so that reported numbers match the lines of the file even
      // after skipped ones.
      ++line_;
      if (Trim(row).empty()) continue;
      fields = Split(row, separator_);
      line = line_;
      return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  std::size_t line_;
  char separator_;
};

// The first line of the file that shows something, and what it shows there.
struct Witness {
  // 0 means that nothing has shown it yet, and the decisions below test for this. Real rows have
  // numbers above 0.
  int line = 0;
  std::string example;
  void Note(std::size_t at, std::string_view field) {
    if (line == 0) line = static_cast<int>(at), example = QuotedField(field);
  }
};

// What the rows tell of the order of day and month and of the number form.
struct Evidence {
  Witness dayFirst, monthFirst, yearLast;
  Witness point, comma, ambiguousPoint, ambiguousComma;
};

// Takes the rows by value, so the caller's reader stays at the first row for the second pass.
Evidence Gather(Rows rows, std::size_t needed, const Columns& at) {
  Evidence evidence;
  std::vector<std::string_view> fields;
  std::size_t line = 0;
  while (rows.Next(fields, line)) {
    // Rows too short for the highest needed column are skipped, as indexing them would run past
    // the end. ReadRow reports them later.
    if (fields.size() < needed) continue;
    const DateField date = ReadDateField(fields[at[kDate]]);
    // Noted whether or not the date reveals its order, because a year-last date is what makes an
    // undecided order a reason for refusal.
    if (date.form == DateField::Form::YearLast) evidence.yearLast.Note(line, fields[at[kDate]]);
    switch (OrderShownBy(date)) {
      case DateOrder::DayFirst:
        evidence.dayFirst.Note(line, fields[at[kDate]]);
        break;
      case DateOrder::MonthFirst:
        evidence.monthFirst.Note(line, fields[at[kDate]]);
        break;
      default:
        break;
    }
    for (int i = kOpen; i <= kClose; ++i) {
      const std::string_view price = fields[at[i]];
      switch (EvidenceOf(price)) {
        case NumberEvidence::Point:
          evidence.point.Note(line, price);
          break;
        case NumberEvidence::Comma:
          evidence.comma.Note(line, price);
          break;
        case NumberEvidence::AmbiguousPoint:
          evidence.ambiguousPoint.Note(line, price);
          break;
        case NumberEvidence::AmbiguousComma:
          evidence.ambiguousComma.Note(line, price);
          break;
        default:
          break;
      }
    }
  }
  return evidence;
}

// A line of 0 means that the refusal concerns the file as a whole.
Problem NotImported(const std::string& file, std::string detail, int line = 0) {
  return Problem(ProblemKind::CsvNotImported, file, std::move(detail), line);
}

std::string LineAndExample(const Witness& witness) {
  return "line " + std::to_string(witness.line) + " (" + witness.example + ")";
}

// The order of day and month, or the refusal of the file.
std::optional<Problem> DecideDateOrder(const Evidence& evidence, const CsvReadOptions& options, const std::string& file,
                                       CsvDailyBars& result) {
  const Witness& day = evidence.dayFirst;
  const Witness& month = evidence.monthFirst;
  result.yearLastDates = evidence.yearLast.line > 0;
  // No single order can read both witnesses, so the file is refused even when the caller asked for
  // one.
  if (day.line > 0 && month.line > 0)
    return NotImported(file, "the dates are written in two orders: the day first on " + LineAndExample(day) +
                                 ", the month first on " + LineAndExample(month));
  const Witness* shown = day.line > 0 ? &day : month.line > 0 ? &month : nullptr;
  if (shown != nullptr) {
    result.dateOrder = day.line > 0 ? DateOrder::DayFirst : DateOrder::MonthFirst;
    result.dateOrderLine = shown->line;
    result.dateOrderExample = shown->example;
    // A request may confirm what the file shows but not override it.
    if (options.dateOrder != DateOrder::Undecided && options.dateOrder != result.dateOrder)
      return NotImported(file, "the dates put the " + std::string(day.line > 0 ? "day" : "month") + " first, as " +
                                   LineAndExample(*shown) + " shows, not the " + (day.line > 0 ? "month" : "day") +
                                   " as was asked");
    return std::nullopt;
  }
  // No date in the file shows an order, so the caller's choice stands. It may remain undecided if
  // no date has its year last.
  result.dateOrder = options.dateOrder;
  if (result.yearLastDates && options.dateOrder == DateOrder::Undecided) {
    // Sets this refusal apart from the others: calling again with an order in the options gets
    // past it.
    result.needsDateOrder = true;
    return NotImported(file,
                       "the dates do not tell whether the day or the month comes first (none has a field above 12, "
                       "as on " +
                           LineAndExample(evidence.yearLast) + ")");
  }
  return std::nullopt;
}

// The number form, or the refusal of the file.
std::optional<Problem> DecideNumberForm(const Evidence& evidence, char separator, const std::string& file,
                                        CsvDailyBars& result) {
  // Names the two witnesses in the order of their lines, the earlier first.
  const auto mixed = [&](const Witness& point, const Witness& comma) {
    const std::string withPoint = "with a decimal point on " + LineAndExample(point);
    const std::string withComma = "with a decimal comma on " + LineAndExample(comma);
    return NotImported(file,
                       "the numbers are written in two forms: " +
                           (point.line < comma.line ? withPoint + ", " + withComma : withComma + ", " + withPoint));
  };
  // An empty witness leaves the line at 0 and the example empty, which marks a form that was
  // assumed and not shown by a clear number.
  const auto take = [&](NumberForm form, const Witness& witness) {
    result.numberForm = form;
    result.numberFormLine = witness.line;
    result.numberFormExample = witness.example;
  };
  // Clear evidence is weighed first; ambiguous numbers count only when there is none of either
  // kind and the separator is not a comma.
  if (evidence.point.line > 0 && evidence.comma.line > 0) return mixed(evidence.point, evidence.comma);
  if (evidence.point.line > 0) {
    take(NumberForm::DecimalPoint, evidence.point);
  } else if (evidence.comma.line > 0) {
    take(NumberForm::DecimalComma, evidence.comma);
  } else if (separator == ',') {
    // A comma inside a quoted field of a comma-separated file groups thousands.
    take(NumberForm::DecimalPoint, Witness{});
  } else if (evidence.ambiguousPoint.line > 0 && evidence.ambiguousComma.line > 0) {
    return mixed(evidence.ambiguousPoint, evidence.ambiguousComma);
  } else {
    // Only one kind of ambiguous mark is left here, if any, and it is taken as the decimal mark. A
    // file without either falls back to the decimal point.
    take(evidence.ambiguousComma.line > 0 ? NumberForm::DecimalComma : NumberForm::DecimalPoint, Witness{});
  }
  return std::nullopt;
}

// A row left out: its kind of fault for the notes, and why in its own words, for the refusal of
// a file where no row is read.
struct Fault {
  // Must be a fixed text without values from the row, since LeftOutNotes groups rows by equal
  // text. The values belong in why.
  const char* kind;
  std::string why;
};

// A price as the file will hold it: six decimals.
double AsWritten(double price) { return ParseDouble(FormatC("%f", price).c_str()); }

// Fills the four prices of the bar, or returns the first fault found. After a fault the bar may be
// partly filled and must be dropped, as the caller does.
std::optional<Fault> ReadPrices(const std::vector<std::string_view>& fields, const Columns& at, NumberForm form,
                                CsvDailyBar& bar) {
  static const char* const kNames[] = {"open", "high", "low", "close"};
  double* prices[] = {&bar.open, &bar.high, &bar.low, &bar.close};
  for (int i = 0; i < 4; ++i) {
    const std::string_view field = fields[at[kOpen + i]];
    if (field.empty()) return Fault{"a missing price", std::string("the ") + kNames[i] + " is missing"};
    const std::optional<double> value = NumberOf(field, form);
    if (!value && EvidenceOf(field) == NumberEvidence::Hexadecimal)
      return Fault{"a hexadecimal price",
                   "the price " + QuotedField(field) + " is hexadecimal; ORVANT reads decimal numbers only"};
    if (!value) return Fault{"a price that is not a number", "the price " + QuotedField(field) + " is not a number"};
    if (!std::isfinite(*value))
      return Fault{"a price too large for a market file line", "a price is too large for a market file line"};
    *prices[i] = *value;
  }
  // Tested as written, not as read: 0.0000004 is above 0 but would stand in the file as 0.000000,
  // so it is refused.
  for (int i = 0; i < 4; ++i)
    if (AsWritten(*prices[i]) <= 0)
      return Fault{"a price not above 0", "the price " + QuotedField(fields[at[kOpen + i]]) + " is not above 0"};
  if (bar.high < bar.low) return Fault{"a high below the low", "the high is below the low"};
  // Taking off 1 drops the line feed but keeps the carriage return in the count. A six-digit date,
  // four gaps of four blanks and four prices like 1234567.000000 make 6 + 16 + 56 = 78 characters,
  // 79 with the carriage return, which just fits; one more digit in any price is refused.
  if (MarketFileLine(bar).size() - 1 > kMaxLineChars)
    return Fault{"a price too large for a market file line", "a price is too large for a market file line"};
  return std::nullopt;
}

// Needs the date order and number form already decided in result. The field count is tested first
// because every later step indexes fields through at.
std::optional<Fault> ReadRow(const std::vector<std::string_view>& fields, std::size_t needed, const Columns& at,
                             const CsvDailyBars& result, CsvDailyBar& bar, std::string& dateForm) {
  if (fields.size() < needed)
    return Fault{"too few fields", std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                                       ", where the header's columns need " + std::to_string(needed)};
  const std::string_view text = fields[at[kDate]];
  const DateField field = ReadDateField(text);
  if (field.form == DateField::Form::TwoDigitYear)
    return Fault{"a date that is not a date",
                 "the date " + QuotedField(text) + " has a two-digit year; ORVANT reads years of four digits"};
  if (field.form == DateField::Form::Unread)
    return Fault{"a date that is not a date", "the date " + QuotedField(text) + " is not in a form ORVANT reads"};
  // Having a readable form is not enough: the numbers must also name a real day once the order is
  // applied.
  const std::optional<CsvDate> date = DateOf(field, result.dateOrder);
  if (!date)
    return Fault{"a date that is not a date", "the date " + QuotedField(text) + " is not a day of the calendar"};
  bar.date = *date;
  dateForm = DateFormName(field, result.dateOrder);
  return ReadPrices(fields, at, result.numberForm, bar);
}

// Sorted by date; of equal dates the last in the file wins.
void SortAndDeduplicate(std::vector<CsvDailyBar>& bars, const std::string& file, Problems& leftOut) {
  // Stability matters: bars of equal date stay in file order, so the one met last in the loop
  // below is the later row.
  std::stable_sort(bars.begin(), bars.end(),
                   [](const CsvDailyBar& a, const CsvDailyBar& b) { return a.date.Key() < b.date.Key(); });
  std::vector<CsvDailyBar> kept;
  for (const CsvDailyBar& bar : bars) {
    if (!kept.empty() && kept.back().date.Key() == bar.date.Key()) {
      leftOut.emplace_back(ProblemKind::CsvRowLeftOut, file, "a date given again later (the later row is kept)",
                           kept.back().line);
      kept.back() = bar;
    } else {
      kept.push_back(bar);
    }
  }
  bars = std::move(kept);
}

}  // namespace

// On failure the refusal is set and bars stays empty, while what was learned before, such as the
// separator and columns, remains in the result.
CsvDailyBars ReadCsvDailyBars(std::string_view csv, const std::string& file, const CsvReadOptions& options) {
  CsvDailyBars result;
  CsvText decoded = CsvTextOf(csv, file);
  if (decoded.refusal) {
    result.refusal = std::move(decoded.refusal);
    return result;
  }
  // All headers, rows and fields below are views into decoded.text, so decoded has to live until
  // the function returns. What goes into the result is copied into strings.
  std::string_view text = decoded.text;
  std::size_t lineNumber = 0;
  std::string_view header;
  // Passes over blank lines before the header but counts them, so that row numbers stay true. If
  // the text runs out first, header is still blank and the next test refuses the file.
  while (!text.empty() && Trim(header).empty()) {
    const auto end = text.find('\n');
    header = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
  }
  if (Trim(header).empty()) {
    result.refusal = NotImported(file, "the file is empty");
    return result;
  }
  result.separator = DetectSeparator(header);
  const std::vector<std::string_view> headerFields = Split(header, result.separator);
  const std::optional<Columns> at = FindColumns(headerFields);
  if (!at) {
    result.refusal = NotImported(file, "the header does not name the columns Date, Open, High, Low and Close");
    return result;
  }
  // Column numbers are reported from 1, as a person counts them.
  for (const std::size_t column : *at)
    result.columns.emplace_back(std::string(headerFields[column]), static_cast<int>(column) + 1);
  // With Date,Open,High,Low,Close,Volume the highest index is 4, so 5 fields are enough and a row
  // without its volume is still read.
  const std::size_t needed = *std::max_element(at->begin(), at->end()) + 1;
  const Rows rows(text, lineNumber, result.separator);
  // The whole file is searched before any row is read, since a date on the last row may settle how
  // the first one is to be understood.
  const Evidence evidence = Gather(rows, needed, *at);
  result.refusal = DecideDateOrder(evidence, options, file, result);
  if (!result.refusal) result.refusal = DecideNumberForm(evidence, result.separator, file, result);
  if (result.refusal) return result;

  // rows itself was never advanced, so this copy starts again right after the header.
  Rows reading = rows;
  std::vector<std::string_view> fields;
  std::size_t line = 0;
  std::optional<Problem> firstFault;
  while (reading.Next(fields, line)) {
    CsvDailyBar bar;
    bar.line = static_cast<int>(line);
    std::string dateForm;
    // The fixed kind goes to the notes, and only the first fault's full wording is kept, in case
    // no bar is read at all.
    if (const std::optional<Fault> fault = ReadRow(fields, needed, *at, result, bar, dateForm)) {
      result.leftOut.emplace_back(ProblemKind::CsvRowLeftOut, file, fault->kind, bar.line);
      if (!firstFault) firstFault = NotImported(file, fault->why + "; " + kNoBar, bar.line);
      continue;
    }
    // Keeps each form once, in order of first use. Rows left out never get here and add no form.
    if (std::find(result.dateForms.begin(), result.dateForms.end(), dateForm) == result.dateForms.end())
      result.dateForms.push_back(std::move(dateForm));
    result.bars.push_back(bar);
  }
  SortAndDeduplicate(result.bars, file, result.leftOut);
  if (result.bars.empty()) {
    // firstFault is empty only when no row followed the header, since each row gives either a bar
    // or a fault.
    result.refusal = firstFault ? *firstFault : NotImported(file, kNoBar);
    return result;
  }
  return result;
}

// Writes the year with two digits and the number without leading zeros: 5 January 2024 gives
// 240105, and 3 January 2005 gives 50103. The CR LF is part of the result, which the length test
// in ReadPrices allows for.
std::string MarketFileLine(const CsvDailyBar& bar) {
  const auto date = static_cast<unsigned long>((bar.date.year % 100) * 10000 + bar.date.month * 100 + bar.date.day);
  return FormatC("%lu    %f    %f    %f    %f\r\n", date, bar.open, bar.high, bar.low, bar.close);
}

// Gives one note for each distinct pair of problem kind and detail.
std::vector<std::string> LeftOutNotes(const Problems& leftOut) {
  struct Kind {
    std::vector<int> lines;
    std::size_t count = 0;
  };
  std::vector<std::pair<std::pair<ProblemKind, std::string>, Kind>> kinds;  // in order of first use
  for (const Problem& problem : leftOut) {
    const auto key = std::make_pair(problem.kind, problem.detail);
    auto found = std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.first == key; });
    if (found == kinds.end()) found = kinds.insert(kinds.end(), {key, Kind{}});
    if (found->second.lines.size() < kExamplesPerKind) found->second.lines.push_back(problem.line);
    ++found->second.count;
  }
  std::vector<std::string> notes;
  for (const auto& [key, kind] : kinds) {
    const std::string rows = std::to_string(kind.count) + (kind.count == 1 ? " row" : " rows");
    // For this kind the detail is the limit the rows fall before, not a fault, so the sentence
    // differs and lists no lines.
    if (key.first == ProblemKind::CsvRowBeforeCentury) {
      notes.push_back("left out " + rows + " before " + key.second +
                      ": a two-digit year keeps the days of one century only");
      continue;
    }
    std::string note = "dropped " + rows + " with " + key.second + ": line";
    note += kind.lines.size() > 1 ? "s " : " ";
    for (std::size_t i = 0; i < kind.lines.size(); ++i) note += (i > 0 ? ", " : "") + std::to_string(kind.lines[i]);
    if (kind.count > kind.lines.size()) note += ", ...";
    notes.push_back(std::move(note));
  }
  return notes;
}

// Names the separators that DetectSeparator can return; the default covers the comma, its
// fallback.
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
