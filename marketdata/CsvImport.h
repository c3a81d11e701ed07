#pragma once
// Conversion of the common CSV layouts of daily bars into the program's market file.
//
// Accepted: a header naming Date, Open, High, Low and Close (optionally Adj Close and Volume,
// which are not used) in any order and letter case, also in the bracketed style
// <TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>; dates as YYYY-MM-DD,
// YYYYMMDD or M/D/YYYY; fields separated by commas, semicolons or tabs (whichever the header
// uses). Rows are sorted by date; of rows with the same date the last one in the file is kept.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CsvImportResult {
  bool ok = false;
  // What the import recognised, as far as it got: the separator of the header, the header's
  // fields taken for date, open, high, low and close with their column numbers from 1, and the
  // date forms of the rows it kept ("YYYY-MM-DD", "YYYYMMDD", "M/D/YYYY"), in order of first use.
  char separator = 0;
  std::vector<std::pair<std::string, int>> columns;
  std::vector<std::string> dateForms;
  std::string error;    // why nothing could be converted, when !ok
  std::string content;  // the market file: one CR LF line per bar, oldest first
  std::size_t bars = 0;
  int firstYear = 0, lastYear = 0;
  unsigned firstDate = 0, lastDate = 0;  // as written: yymmdd
  std::vector<std::string> notes;        // what was dropped, with line numbers
  // The rows that could not be read as a daily bar (too few fields, a date or a price that is
  // not one, a price not above 0, a high below the low, a line too long); not counted: a date
  // given again, a row of an earlier century.
  std::size_t unreadableRows = 0;
};

CsvImportResult ConvertCsv(std::string_view csv);

// The name of a separator for the user: "comma", "semicolon" or "tab".
std::string SeparatorName(char separator);

// The CSV text of the regular file `path`, at most 1 GiB; false with the reason when it cannot be
// read (a directory, a device, a FIFO, a larger file).
bool ReadCsvFile(const std::string& path, std::string& text, std::string& reason);

// What was written, as the import tells it: "OUT: N daily bars from 2011 to 2023 (dates 110217 to
// 230911)".
std::string ImportedText(const std::string& out, const CsvImportResult& result);
