#pragma once
// What a picture tells on demand about the day under the pointer: the market graph's day with
// its prices and the ticked series, a correlation bar's day and value.
#include <string>

#include "reports/MarketGraph.h"

struct AnalData;

// A market file's yymmdd date as a calendar date, "2023-09-11": a two-digit year from 69 on is
// of the 1900s, below 69 of the 2000s (the rule of POSIX strptime's %y).
std::string CalendarDate(float yymmdd);

// Row `row` of `record` as the market graph shows it: date, open, high, low and close, then
// one line per series that `options` ticks.
std::string MarketGraphTip(const AnalData& record, int row, const MarketGraphOptions& options);

// Row `row` of `record` as its directional bar shows it: date and the plus or minus movement.
std::string DirectionalBarTip(const AnalData& record, int row);
