/*
 * Turns a date packed as yymmdd in a float into text, taking the century from the current year.
 */
#include "base/CalendarDate.h"

#include <cstdio>

// In 2024, 24 gives 2024 and 25 gives 1925.
int FullYear(int yy, int currentYear) {
  return yy <= currentYear % 100 ? currentYear / 100 * 100 + yy : currentYear / 100 * 100 - 100 + yy;
}

std::string CalendarDate(float yymmdd, int currentYear) {
  // The negated test also turns away NaN.
  if (!(yymmdd > 0)) return {};
  const long date = static_cast<long>(yymmdd);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02ld-%02ld", FullYear(static_cast<int>(date / 10000 % 100), currentYear),
                date / 100 % 100, date % 100);
  return text;
}
