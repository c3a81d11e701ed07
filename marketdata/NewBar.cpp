/*
 * Checks a new daily bar and words the reason for refusing it; an empty string means accepted.
 * NewBarRefusal goes from the date to the single prices, then to how they relate, and last to the
 * line length, and returns the first reason found.
 */
#include "marketdata/NewBar.h"

#include <cmath>

#include "base/CNumbers.h"
#include "marketdata/DailyEntry.h"

namespace {

// The month must be 1 to 12, since it indexes the table; DateRefusal tests it before calling.
int DaysInMonth(unsigned year, unsigned month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

// A price as the market file will hold it, six decimals, as the loader reads it back.
double AsWritten(float price) { return ParseDouble(FormatC("%f", static_cast<double>(price)).c_str()); }

std::string PriceText(float price) { return FormatC("%f", static_cast<double>(price)); }

}  // namespace

bool IsPlainDecimal(std::string_view text) {
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

std::string DateRefusal(std::uint32_t date) {
  // 240229 splits into year 24, month 2 and day 29, accepted because 24 divides by 4.
  const unsigned year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (month >= 1 && month <= 12 && day >= 1 && static_cast<int>(day) <= DaysInMonth(year, month)) return {};
  return "the date " + std::to_string(date) + " is not a day of the calendar";
}

std::string PriceTextRefusal(std::string_view field, std::string_view text) {
  if (text.empty()) return "the " + std::string(field) + " is missing";
  if (!IsPlainDecimal(text))
    return "the " + std::string(field) + " " + std::string(text) + " is not a decimal number (digits and a point)";
  return {};
}

std::string NewBarRefusal(const DataList& bar) {
  if (std::string date = DateRefusal(bar.date); !date.empty()) return date;
  const struct {
    const char* field;
    float price;
  } prices[] = {{"open", bar.open}, {"high", bar.high}, {"low", bar.low}, {"close", bar.close}};
  for (const auto& p : prices) {
    // This comes before the test against 0, which a NaN would pass because its comparisons are
    // false.
    if (!std::isfinite(p.price)) return std::string("the ") + p.field + " is too large";
    // The written form counts: 0.0000004 is above 0 but is written as 0.000000, so it is refused.
    if (AsWritten(p.price) <= 0) return std::string("the ") + p.field + " " + PriceText(p.price) + " is not above 0";
  }
  if (bar.high < bar.low) return "the high " + PriceText(bar.high) + " is below the low " + PriceText(bar.low);
  // The open and the close; both may equal the low or the high.
  for (const auto& p : {prices[0], prices[3]})
    if (p.price < bar.low || p.price > bar.high)
      return std::string("the ") + p.field + " " + PriceText(p.price) + " is outside the bar, from the low " +
             PriceText(bar.low) + " to the high " + PriceText(bar.high);
  // The 2 is the line end, which the limit leaves out.
  if (BarLine(bar).size() - 2 > kLongestDailyLine)
    return "its line would be longer than " + std::to_string(kLongestDailyLine) + " characters";
  return {};
}
