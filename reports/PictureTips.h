#pragma once
// What a picture tells on demand about the day under the pointer: the market graph's day with
// its prices and the ticked series, a correlation bar's day and value.
#include <string>

#include "reports/MarketGraph.h"

struct AnalData;

// Dates are shown with their century as everywhere else (FullYear, seen in `currentYear`); prices,
// and the series kept in price units, in the market file's own unit, as the report files print
// them (the matrix keeps them in thirty-seconds).

// Row `row` of `record` as the market graph shows it: date, open, high, low and close, then
// one line per series that `options` ticks.
std::string MarketGraphTip(const AnalData& record, int row, const MarketGraphOptions& options, int currentYear);

// Row `row` of `record` as its directional bar shows it: date and the plus or minus movement.
std::string DirectionalBarTip(const AnalData& record, int row, int currentYear);
