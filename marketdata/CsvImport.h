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
#include <vector>

struct CsvImportResult {
  bool ok = false;
  std::string error;    // why nothing could be converted, when !ok
  std::string content;  // the market file: one CR LF line per bar, oldest first
  std::size_t bars = 0;
  int firstYear = 0, lastYear = 0;
  unsigned firstDate = 0, lastDate = 0;  // as written: yymmdd
  std::vector<std::string> notes;        // what was dropped, with line numbers
};

CsvImportResult ConvertCsv(std::string_view csv);
