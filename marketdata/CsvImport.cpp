/*
 * Converts CSV bytes into the text of a market file and words the result for the user. ConvertCsv
 * has the reading done by ReadCsvDailyBars, trims the bars to one century, then builds the content
 * and the figures from what remains. RecognisedFacts and ImportedText only format such a result,
 * so they need a finished one.
 */
#include "marketdata/CsvImport.h"

#include <algorithm>

namespace {

unsigned MarketDate(const CsvDate& date) {
  // The century is lost here: 2023-09-11 gives 23 * 10000 + 9 * 100 + 11 = 230911.
  return static_cast<unsigned>((date.year % 100) * 10000 + date.month * 100 + date.day);
}

std::string ColumnsLine(const CsvDailyBars& read) {
  static const char* const kRoles[] = {"date", "open", "high", "low", "close"};
  std::string line = "Columns: ";
  // The roles are matched by position, so read.columns must keep the order date, open, high, low,
  // close.
  for (std::size_t i = 0; i < read.columns.size() && i < 5; ++i)
    line += std::string(i > 0 ? ", " : "") + kRoles[i] + " = \"" + read.columns[i].first + "\" (column " +
            std::to_string(read.columns[i].second) + ")";
  return line;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

std::string DateOrderLine(const CsvDailyBars& read) {
  if (!read.yearLastDates) return "Date order: year, month, day";
  std::string line = "Date order: " + DateOrderName(read.dateOrder);
  // A line number above 0 means the file itself showed the order; with 0, an order that is set
  // came from the caller.
  if (read.dateOrderLine > 0)
    return line + ", as line " + std::to_string(read.dateOrderLine) + " shows (" + read.dateOrderExample + ")";
  if (read.dateOrder != DateOrder::Undecided) line += ", as chosen: no date tells it";
  return line;
}

std::string NumberFormLine(const CsvDailyBars& read) {
  std::string line = "Numbers: " + NumberFormName(read.numberForm);
  if (read.numberFormLine > 0)
    line += ", as line " + std::to_string(read.numberFormLine) + " shows (" + read.numberFormExample + ")";
  return line;
}

}  // namespace

CsvImportResult ConvertCsv(std::string_view csv, const std::string& file, const CsvReadOptions& options) {
  CsvImportResult result;
  result.read = ReadCsvDailyBars(csv, file, options);
  // Copied before the check for a refusal, so a refused file still reports the rows left out.
  result.leftOut = result.read.leftOut;
  if (!result.ok()) return result;
  std::vector<CsvDailyBar>& bars = result.read.bars;
  // A two-digit year cannot keep days of two centuries in order: the most recent one is kept.
  const int century = bars.back().date.year / 100;
  // The bars are sorted by date, so the last one names the century and its bars form one run at
  // the end. With 1999-12-31 and 2000-01-03 the century is 20, and the search stops at the second
  // bar.
  const auto first =
      std::find_if(bars.begin(), bars.end(), [century](const CsvDailyBar& b) { return b.date.year / 100 == century; });
  // The problems must be recorded before the erase below, which removes these bars and their line
  // numbers.
  for (auto bar = bars.begin(); bar != first; ++bar)
    result.leftOut.emplace_back(ProblemKind::CsvRowBeforeCentury, file, std::to_string(century * 100), bar->line);
  // Also shortens result.read.bars, to which bars refers; front() below is then the first bar
  // kept.
  bars.erase(bars.begin(), first);
  for (const CsvDailyBar& bar : bars) result.content += MarketFileLine(bar);
  result.bars = bars.size();
  result.firstYear = bars.front().date.year;
  result.lastYear = bars.back().date.year;
  result.firstDate = MarketDate(bars.front().date);
  result.lastDate = MarketDate(bars.back().date);
  return result;
}

std::vector<std::string> RecognisedFacts(const CsvImportResult& result) {
  const CsvDailyBars& read = result.read;
  return {ColumnsLine(read),
          "Date form: " + Joined(read.dateForms),
          DateOrderLine(read),
          NumberFormLine(read),
          "Separator: " + SeparatorName(read.separator),
          "Daily bars: " + std::to_string(result.bars) + ", from " + std::to_string(result.firstYear) + " to " +
              std::to_string(result.lastYear)};
}

std::string ImportedText(const std::string& out, const CsvImportResult& result) {
  return out + ": " + std::to_string(result.bars) + " daily bars from " + std::to_string(result.firstYear) + " to " +
         std::to_string(result.lastYear) + " (dates " + std::to_string(result.firstDate) + " to " +
         std::to_string(result.lastDate) + ")";
}
