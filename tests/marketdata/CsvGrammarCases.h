#pragma once
// The dates and numbers of CSV files as real exports write them, one case each, with what the
// import makes of them. The same table is run through orvant-cli import-csv and through the
// desktop's preview (tests/qt/CsvImportQtTest.cpp).
#include <string>
#include <vector>

namespace csvcases {

struct GrammarCase {
  const char* what;
  std::string csv;
  // The order that the user gives (--date-order, or the preview's choice) where the dates do not
  // tell it: "dmy", "mdy", or "" for none.
  const char* order;
  // A converted file: its market file lines, the preview's facts of date form, date order and
  // number form, and the notes of the rows left out.
  std::vector<std::string> lines;
  std::string dateForm, dateOrder, numbers;
  std::vector<std::string> leftOut;
  // A refused file: the reason after "Could not import FILE: " (the notes of the rows left out
  // come before it).
  std::string refusal;
};

inline const char kHeader[] = "Date,Open,High,Low,Close\n";

inline std::vector<GrammarCase> Cases() {
  const std::string h = kHeader;
  const std::string bar = "1,2,1,1.5\n";
  const std::string point = ", thousands commas (1,234.50)";
  return {
      {"day first: a first field above 12",
       h + "02/01/2024," + bar + "13/01/2024," + bar,
       "",
       {"240102    1.000000    2.000000    1.000000    1.500000",
        "240113    1.000000    2.000000    1.000000    1.500000"},
       "Date form: D/M/YYYY",
       "Date order: day first, as line 3 shows ('13/01/2024')",
       "Numbers: decimal point" + point + ", as line 2 shows ('1.5')",
       {},
       ""},
      {"month first: a second field above 12",
       h + "01/02/2024," + bar + "01/13/2024," + bar,
       "",
       {"240102    1.000000    2.000000    1.000000    1.500000",
        "240113    1.000000    2.000000    1.000000    1.500000"},
       "Date form: M/D/YYYY",
       "Date order: month first, as line 3 shows ('01/13/2024')",
       "Numbers: decimal point" + point + ", as line 2 shows ('1.5')",
       {},
       ""},
      {"undecidable: every field 12 or less, read in the order given",
       h + "01/02/2024," + bar + "03/04/2024," + bar,
       "dmy",
       {"240201    1.000000    2.000000    1.000000    1.500000",
        "240403    1.000000    2.000000    1.000000    1.500000"},
       "Date form: D/M/YYYY",
       "Date order: day first, as chosen: no date tells it",
       "Numbers: decimal point" + point + ", as line 2 shows ('1.5')",
       {},
       ""},
      {"mixed orders",
       h + "13/01/2024," + bar + "01/02/2024," + bar + "01/13/2024," + bar,
       "",
       {},
       "",
       "",
       "",
       {},
       "the dates are written in two orders: the day first on line 2 ('13/01/2024'), the month first on line 4 "
       "('01/13/2024')"},
      {"dotted dates",
       h + "31.01.2024," + bar + "01.02.2024," + bar,
       "",
       {"240131    1.000000    2.000000    1.000000    1.500000",
        "240201    1.000000    2.000000    1.000000    1.500000"},
       "Date form: D.M.YYYY",
       "Date order: day first, as line 2 shows ('31.01.2024')",
       "Numbers: decimal point" + point + ", as line 2 shows ('1.5')",
       {},
       ""},
      {"dashed dates, month first",
       h + "12-25-2023," + bar + "12-26-2023," + bar,
       "",
       {"231225    1.000000    2.000000    1.000000    1.500000",
        "231226    1.000000    2.000000    1.000000    1.500000"},
       "Date form: M-D-YYYY",
       "Date order: month first, as line 2 shows ('12-25-2023')",
       "Numbers: decimal point" + point + ", as line 2 shows ('1.5')",
       {},
       ""},
      {"decimal comma with thousands points",
       "Date;Open;High;Low;Close\n31.01.2024;1.234,50;1.240;1.230,25;1.235\n01.02.2024;2.000;2.100,5;1.999,75;2.050\n",
       "",
       {"240131    1234.500000    1240.000000    1230.250000    1235.000000",
        "240201    2000.000000    2100.500000    1999.750000    2050.000000"},
       "Date form: D.M.YYYY",
       "Date order: day first, as line 2 shows ('31.01.2024')",
       "Numbers: decimal comma, thousands points (1.234,50), as line 2 shows ('1.234,50')",
       {},
       ""},
      {"decimal point with thousands commas, quoted",
       h + "2024-01-31,\"1,234.50\",\"1,240\",\"1,230.25\",\"1,235\"\n",
       "",
       {"240131    1234.500000    1240.000000    1230.250000    1235.000000"},
       "Date form: YYYY-MM-DD",
       "Date order: year, month, day",
       "Numbers: decimal point" + point + ", as line 2 shows ('1,234.50')",
       {},
       ""},
      {"a file mixing the number forms",
       "Date;Open;High;Low;Close\n2024-01-02;1.234,50;2000;1000;1500\n2024-01-03;1,234.50;2000;1000;1500\n",
       "",
       {},
       "",
       "",
       "",
       {},
       "the numbers are written in two forms: with a decimal comma on line 2 ('1.234,50'), with a decimal point on "
       "line 3 ('1,234.50')"},
      {"hexadecimal prices are left out, with their lines",
       h + "2024-01-02,0x10,20,1,1\n2024-01-03," + bar + "2024-01-04,1,0X2,1,1\n",
       "",
       {"240103    1.000000    2.000000    1.000000    1.500000"},
       "Date form: YYYY-MM-DD",
       "Date order: year, month, day",
       "Numbers: decimal point" + point + ", as line 3 shows ('1.5')",
       {"dropped 2 rows with a hexadecimal price: lines 2, 4"},
       ""},
      {"a date in no form read: the first failing line",
       h + "Jan 31 2024," + bar + "Feb 1 2024," + bar,
       "",
       {},
       "",
       "",
       "",
       {"dropped 2 rows with a date that is not a date: lines 2, 3"},
       "line 2: the date 'Jan 31 2024' is not in a form ORVANT reads; no row holds a complete daily bar"},
      {"a two-digit year is not read",
       h + "31/01/24," + bar,
       "",
       {},
       "",
       "",
       "",
       {"dropped 1 row with a date that is not a date: line 2"},
       "line 2: the date '31/01/24' has a two-digit year; ORVANT reads years of four digits; no row holds a "
       "complete daily bar"},
  };
}

// The refusal of the undecidable case when no order is given.
inline const char kUndecidedRefusal[] =
    "the dates do not tell whether the day or the month comes first (none has a field above 12, as on line 2 "
    "('01/02/2024'))";

}  // namespace csvcases
