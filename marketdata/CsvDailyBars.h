#pragma once
// The daily bars of a CSV file, as the import and the update read them.
//
// The file needs a header naming Date, Open, High, Low and Close (Adj Close and Volume may be
// there and are not used) in any order and ASCII letter case, also in the bracketed style
// <TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>; fields separated by commas,
// semicolons or tabs (whichever the header uses), a field in double quotes may hold the separator.
// Dates and numbers are read as CsvGrammar.h says, and what one field cannot tell the whole file
// decides:
//  * the order of day and month: a first field above 12 in some row means day first, a second
//    field above 12 month first; both in one file is refused, naming a line of each. When no row
//    tells the order, the caller's order is used; without one the file is refused (needsDateOrder).
//  * the number form: a field that only a decimal comma reads (1,5 or 1.234,50) means a decimal
//    comma, one that only a decimal point reads (1.5 or 1,234.50) a decimal point; both in one
//    file is refused, naming a line of each. Where no field tells it, 1.234 has a decimal point,
//    and 1,234 a decimal comma in files separated by semicolons or tabs, thousands in files
//    separated by commas.
// Rows that hold no complete daily bar are left out, each as a problem with its line; the bars are
// sorted by date, and of rows with the same date the last in the file is kept.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Problem.h"
#include "marketdata/CsvGrammar.h"

struct CsvReadOptions {
  // The order of day and month in dates with the year last, used when no date of the file tells it.
  DateOrder dateOrder = DateOrder::Undecided;
};

struct CsvDailyBar {
  CsvDate date;
  double open = 0, high = 0, low = 0, close = 0;
  int line = 0;  // the line of the file it comes from, from 1
};

struct CsvDailyBars {
  std::vector<CsvDailyBar> bars;   // by date, one per date
  std::optional<Problem> refusal;  // why no bar was read: a CsvNotImported problem
  bool needsDateOrder = false;     // refused only because no date tells the order and none was given
  Problems leftOut;                // the rows left out: a CsvRowLeftOut problem each, with its line

  // What was recognised, as far as the reading got.
  char separator = 0;
  std::vector<std::pair<std::string, int>> columns;  // the header's fields for date, open, high, low,
                                                     // close, with their column numbers from 1
  std::vector<std::string> dateForms;                // of the bars read, in order of first use
  bool yearLastDates = false;                        // some date has the year last: the order matters
  DateOrder dateOrder = DateOrder::Undecided;        // the order of day and month used
  int dateOrderLine = 0;                             // the line whose date tells the order; 0 when the caller gave it
  std::string dateOrderExample;                      // that line's date, quoted
  NumberForm numberForm = NumberForm::DecimalPoint;
  int numberFormLine = 0;         // the line whose number tells the form; 0 when none does
  std::string numberFormExample;  // that number, quoted
};

// The daily bars of the CSV bytes `csv` (any encoding CsvText.h reads), named `file` in the
// problems.
CsvDailyBars ReadCsvDailyBars(std::string_view csv, const std::string& file, const CsvReadOptions& options = {});

// The line a market file holds for `bar`, CR LF included: "230911    1.500000    2.000000 ...".
std::string MarketFileLine(const CsvDailyBar& bar);

// The rows left out, as the import tells them: one text per kind of fault, with the first line
// numbers ("dropped 2 rows with a price not above 0: lines 5, 6"), in order of first use.
std::vector<std::string> LeftOutNotes(const Problems& leftOut);

// The name of a separator for the user: "comma", "semicolon" or "tab".
std::string SeparatorName(char separator);
