#pragma once
// Market files write the year with two digits. For the user a date is shown with its century:
// 20yy for a yy up to the two digits of the current year, 19yy above them.
#include <string>

// The four-digit year of the two-digit `yy`, seen in `currentYear`.
int FullYear(int yy, int currentYear);

// The date `yymmdd` of a market file as YYYY-MM-DD; empty for 0 or a negative date.
std::string CalendarDate(float yymmdd, int currentYear);
