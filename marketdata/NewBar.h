#pragma once
// What a new daily bar must be before the daily entry writes it into a market file: a day of the
// calendar, four prices above 0 written as plain decimal numbers, a high not below the low, an
// open and a close within the bar, and a line that the daily entry's reads of 79 characters hold
// whole.
#include <string>
#include <string_view>

#include "base/Records.h"

// The longest line the daily entry writes, without its line end: one read of 79 characters
// holds it with its line feed.
constexpr std::size_t kLongestDailyLine = 78;

// Digits with at most one point, and at least one digit: "12.5", "13", ".25", "7.". No sign,
// exponent, hexadecimal, "inf" or "nan".
bool IsPlainDecimal(std::string_view text);

// Why `date` is not a day of the calendar (month 1 to 12, a day within the month; the year, two
// digits, is a leap year when it divides by 4), or empty when it is one.
std::string DateRefusal(std::uint32_t date);

// Why the price text `text` of the field `field` ("open", "high", "low", "close") cannot be a
// price, or empty when it can.
std::string PriceTextRefusal(std::string_view field, std::string_view text);

// Why the daily entry refuses `bar` (built from plain decimal texts), or empty when it takes it:
// its date, a price not above 0 as written (six decimals) or not finite, the high below the low,
// the open or the close outside the bar, or its line longer than kLongestDailyLine.
std::string NewBarRefusal(const DataList& bar);
