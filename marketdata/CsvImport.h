#pragma once
// Conversion of a CSV file of daily bars (read as CsvDailyBars.h says) into the program's market
// file: one CR LF line per bar, oldest first. Market files write the year with two digits, so only
// the most recent century of the file is kept.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/CsvDailyBars.h"

struct CsvImportResult {
  bool ok() const { return !read.refusal; }

  CsvDailyBars read;    // what was read and recognised; its refusal says why nothing was converted
  Problems leftOut;     // every row left out, with its line: the reading's and the century's
  std::string content;  // the market file: one CR LF line per bar, oldest first
  std::size_t bars = 0;
  int firstYear = 0, lastYear = 0;
  unsigned firstDate = 0, lastDate = 0;  // as written: yymmdd
};

// The market file of the CSV bytes `csv`, named `file` in the problems.
CsvImportResult ConvertCsv(std::string_view csv, const std::string& file, const CsvReadOptions& options = {});

// What the import recognised, one line each, as the preview shows it: the columns, the date form
// and order, the number form, the separator and the bars.
std::vector<std::string> RecognisedFacts(const CsvImportResult& result);

// What was written, as the import tells it: "OUT: N daily bars from 2011 to 2023 (dates 110217 to
// 230911)".
std::string ImportedText(const std::string& out, const CsvImportResult& result);
