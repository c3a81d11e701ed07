#pragma once
// The dates and numbers of CSV files of daily bars, field by field. What a field cannot tell by
// itself (whether 03/04/2024 is 3 April or 4 March, whether 1.234 is one and a bit or a thousand
// and more) the whole file tells: CsvDailyBars decides it from every row, with these functions.
//
// Dates: YYYY-MM-DD (also with / or . between the fields; a time after a space or T is
// ignored), YYYYMMDD, and three fields with the year last, D/M/YYYY or M/D/YYYY, separated by /,
// . or -. A year of two digits is not read: nothing in such a date tells its century.
// Numbers: a sign, digits, one decimal mark and an exponent, either with a decimal point and
// thousands grouped by commas (1,234.50) or with a decimal comma and thousands grouped by points
// (1.234,50). Hexadecimal, "inf" and "nan" are never numbers. Every case fold is ASCII, whatever
// the user's locale.
#include <optional>
#include <string>
#include <string_view>

// The order of day and month in dates with the year last.
enum class DateOrder { Undecided, DayFirst, MonthFirst };

// The two ways of writing the decimal mark and the thousands.
enum class NumberForm { DecimalPoint, DecimalComma };

struct CsvDate {
  int year = 0, month = 0, day = 0;  // the year with its four digits
  long Key() const { return (static_cast<long>(year) * 100 + month) * 100 + day; }
};

// A date field as written, before the order of its day and month is known.
struct DateField {
  enum class Form { Unread, TwoDigitYear, YearFirst, Compact, YearLast };
  Form form = Form::Unread;
  char separator = 0;         // of YearFirst and YearLast: '-', '/' or '.'
  int first = 0, second = 0;  // the fields before the year (YearLast), or month and day
  int year = 0;
};

// What `text` is as a date field.
DateField ReadDateField(std::string_view text);

// The order that `field` shows by itself: DayFirst for a first field above 12 that makes a day of
// the calendar that way, MonthFirst for such a second field, else Undecided.
DateOrder OrderShownBy(const DateField& field);

// The day of the calendar that `field` gives in `order` (YearLast needs one); nothing when it
// gives none (2023-02-31).
std::optional<CsvDate> DateOf(const DateField& field, DateOrder order);

// How the form of `field` is named for the user: "YYYY-MM-DD", "YYYYMMDD", "D.M.YYYY", "M/D/YYYY";
// with the order undecided, "D/M/YYYY or M/D/YYYY".
std::string DateFormName(const DateField& field, DateOrder order);

// "day first" / "month first".
std::string DateOrderName(DateOrder order);

// "decimal point, thousands commas (1,234.50)" / "decimal comma, thousands points (1.234,50)".
std::string NumberFormName(NumberForm form);

// What a price field tells of the file's number form.
enum class NumberEvidence {
  Plain,           // the same number in both forms (no mark, or an exponent alone): tells nothing
  Point,           // a number only with a decimal point (1.5, 1,234.50)
  Comma,           // a number only with a decimal comma (1,5, 1.234,50)
  AmbiguousPoint,  // a point followed by three digits: 1.234 is a number in either form
  AmbiguousComma,  // a comma followed by three digits: 1,234 likewise
  NotANumber,      // a number in neither form
  Hexadecimal,     // 0x10, which the C library would read and the program never does
};
NumberEvidence EvidenceOf(std::string_view field);

// The value of `field` in `form` (infinite when it is too large for a double); nothing when it is
// not a number in that form.
std::optional<double> NumberOf(std::string_view field, NumberForm form);

// `field` as a message quotes it: printable ASCII only, at most 24 characters, in single quotes.
std::string QuotedField(std::string_view field);
