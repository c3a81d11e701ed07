/*
 * Reads single date and number fields in two stages: first what a field could mean by itself, then
 * its value once the file as a whole has settled the open question. A date becomes a DateField in
 * ReadDateField; OrderShownBy looks there for evidence of the order, and DateOf takes the order
 * decided and checks the calendar. A number goes through PlainForm, which EvidenceOf tries in both
 * forms and NumberOf in the chosen one. No state is kept between calls, and a field that cannot be
 * read comes back as an empty optional or an enum value.
 */
#include "marketdata/CsvGrammar.h"

#include "base/CNumbers.h"
#include "marketdata/DecimalText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text is refused too, which is how ReadDateField turns down a missing part, as in 2024--31.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// Expects digits only and does not check for overflow; ReadDateField passes at most four digits.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The month must already be within 1 to 12, since it indexes the table. The century rule makes
// 2000 a leap year but not 1900.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CsvDate> CalendarDay(int year, int month, int day) {
  // The order of the tests matters: the month's range is checked before DaysInMonth uses it as an
  // index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return CsvDate{year, month, day};
}

// A decimal number written with `decimal` as its mark and `thousands` grouping the digits before
// it in threes, in the plain form the C library reads ("-1234.5e3"); nothing when `field` is not
// one.
std::optional<std::string> PlainForm(std::string_view field, char decimal, char thousands) {
  std::string plain;
  std::size_t at = 0;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) plain.push_back(field[at++]);
  const std::size_t lead = SkipDigits(field, at) - at;
  plain.append(field.substr(at, lead));
  at += lead;
  if (at < field.size() && field[at] == thousands) {
    // Grouping needs one to three digits before the first mark. 1234,567 therefore fails with a
    // thousands comma and is a number only with a decimal comma, as 1234.567.
    if (lead == 0 || lead > 3) return std::nullopt;
    while (at < field.size() && field[at] == thousands) {
      const std::string_view group = field.substr(at + 1, 3);
      if (group.size() != 3 || !AllDigits(group)) return std::nullopt;
      at += 4;
      // A group is exactly three digits, so a fourth refuses the field: 1,2345 is no grouped
      // number.
      if (at < field.size() && IsDigit(field[at])) return std::nullopt;
      plain.append(group);
    }
  }
  if (at < field.size() && field[at] == decimal) {
    plain.push_back('.');
    ++at;
  }
  plain.append(field.substr(at));  // the decimals and an exponent, checked as a whole below
  if (!IsDecimalField(plain)) return std::nullopt;
  return plain;
}

bool HasHexPrefix(std::string_view field) {
  if (!field.empty() && (field[0] == '+' || field[0] == '-')) field.remove_prefix(1);
  return field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
}

}  // namespace

DateField ReadDateField(std::string_view text) {
  text = text.substr(0, text.find_first_of(" T"));
  DateField field;
  // Without separators only the length identifies a date; month and day go to first and second, as
  // in YearFirst.
  if (text.size() == 8 && AllDigits(text)) {
    field.form = DateField::Form::Compact;
    field.year = DigitsValue(text.substr(0, 4));
    field.first = DigitsValue(text.substr(4, 2));
    field.second = DigitsValue(text.substr(6, 2));
    return field;
  }
  const std::size_t one = text.find_first_of("-/.");
  if (one == std::string_view::npos) return field;
  const char separator = text[one];
  // Both separators must be the same character and no third may follow, so 2024-01/31 stays
  // Unread.
  const std::size_t two = text.find(separator, one + 1);
  if (two == std::string_view::npos || text.find_first_of("-/.", two + 1) != std::string_view::npos) return field;
  const std::string_view a = text.substr(0, one), b = text.substr(one + 1, two - one - 1), c = text.substr(two + 1);
  if (!AllDigits(a) || !AllDigits(b) || !AllDigits(c) || b.size() > 2) return field;
  field.separator = separator;
  // The lengths of the outer parts choose the form: 2024-1-31 is YearFirst, 31/1/2024 YearLast and
  // 31/1/24 TwoDigitYear, whose numbers stay 0 so that DateOf gives nothing. Other lengths stay
  // Unread.
  if (a.size() == 4 && c.size() <= 2) {
    field.form = DateField::Form::YearFirst;
    field.year = DigitsValue(a), field.first = DigitsValue(b), field.second = DigitsValue(c);
  } else if (a.size() <= 2 && c.size() == 4) {
    field.form = DateField::Form::YearLast;
    field.first = DigitsValue(a), field.second = DigitsValue(b), field.year = DigitsValue(c);
  } else if (a.size() <= 2 && c.size() == 2) {
    field.form = DateField::Form::TwoDigitYear;
  }
  return field;
}

DateOrder OrderShownBy(const DateField& field) {
  if (field.form != DateField::Form::YearLast) return DateOrder::Undecided;
  // Being above 12 is not enough, the day must also exist: 31/01/2024 shows day first, but
  // 31/02/2024 shows nothing, so an impossible date cannot settle the order for the whole file.
  if (field.first > 12 && CalendarDay(field.year, field.second, field.first)) return DateOrder::DayFirst;
  if (field.second > 12 && CalendarDay(field.year, field.first, field.second)) return DateOrder::MonthFirst;
  return DateOrder::Undecided;
}

std::optional<CsvDate> DateOf(const DateField& field, DateOrder order) {
  switch (field.form) {
    case DateField::Form::YearFirst:
    case DateField::Form::Compact:
      return CalendarDay(field.year, field.first, field.second);
    case DateField::Form::YearLast:
      if (order == DateOrder::DayFirst) return CalendarDay(field.year, field.second, field.first);
      if (order == DateOrder::MonthFirst) return CalendarDay(field.year, field.first, field.second);
      // Without an order even 31/01/2024 gives no date here; the caller has to ask OrderShownBy
      // first.
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::string DateFormName(const DateField& field, DateOrder order) {
  const std::string s(1, field.separator);
  switch (field.form) {
    case DateField::Form::YearFirst:
      return "YYYY" + s + "MM" + s + "DD";
    case DateField::Form::Compact:
      return "YYYYMMDD";
    case DateField::Form::YearLast:
      if (order == DateOrder::DayFirst) return "D" + s + "M" + s + "YYYY";
      if (order == DateOrder::MonthFirst) return "M" + s + "D" + s + "YYYY";
      return "D" + s + "M" + s + "YYYY or M" + s + "D" + s + "YYYY";
    default:
      return "";
  }
}

std::string DateOrderName(DateOrder order) {
  switch (order) {
    case DateOrder::DayFirst:
      return "day first";
    case DateOrder::MonthFirst:
      return "month first";
    default:
      return "not told by the dates";
  }
}

std::string NumberFormName(NumberForm form) {
  return form == NumberForm::DecimalComma ? "decimal comma, thousands points (1.234,50)"
                                          : "decimal point, thousands commas (1,234.50)";
}

NumberEvidence EvidenceOf(std::string_view field) {
  const std::optional<std::string> point = PlainForm(field, '.', ',');
  const std::optional<std::string> comma = PlainForm(field, ',', '.');
  // Hexadecimal is only a finer name for a field that has failed in both forms.
  if (!point && !comma) return HasHexPrefix(field) ? NumberEvidence::Hexadecimal : NumberEvidence::NotANumber;
  if (!comma) return NumberEvidence::Point;
  if (!point) return NumberEvidence::Comma;
  // The plain texts are compared, not values: 12 reads the same both ways, while 1,234 gives 1234
  // with a decimal point and 1.234 with a decimal comma, so it stays ambiguous.
  if (*point == *comma) return NumberEvidence::Plain;
  return field.find('.') != std::string_view::npos ? NumberEvidence::AmbiguousPoint : NumberEvidence::AmbiguousComma;
}

std::optional<double> NumberOf(std::string_view field, NumberForm form) {
  const std::optional<std::string> plain =
      form == NumberForm::DecimalComma ? PlainForm(field, ',', '.') : PlainForm(field, '.', ',');
  if (!plain) return std::nullopt;
  return ParseDouble(plain->c_str());
}

std::string QuotedField(std::string_view field) {
  constexpr std::size_t kShown = 24;
  std::string quoted = "'";
  // Works byte by byte, so a character of two UTF-8 bytes shows as two question marks.
  for (std::size_t i = 0; i < field.size() && i < kShown; ++i)
    quoted.push_back(field[i] >= 0x20 && field[i] < 0x7F ? field[i] : '?');
  if (field.size() > kShown) quoted += "...";
  return quoted + "'";
}
