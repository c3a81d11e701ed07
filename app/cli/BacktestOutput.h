#pragma once
// What orvant-cli backtest writes: the readable table, the CSV file and the JSON document.
#include <functional>
#include <string>
#include <vector>

#include "reports/BacktestStatistics.h"

struct BacktestRun {
  std::vector<int> horizons{5};         // as the markets' verdicts and the family's summaries hold them
  std::vector<BacktestMarket> markets;  // in the order given, refused ones included
  BacktestFamily family;                // of the tested markets: a summary each, in order, and over all
  // The JSON "days" array of the market at a place of `markets`, when its rows were written aside
  // as its walk ended; without it, DayRowsJson of the market's own rows.
  std::function<std::string(std::size_t place)> dayRows;
};

// The JSON "days" array of a market's full rows.
std::string DayRowsJson(const BacktestMarket& market);

// The readable table of every tested market, and over all of them when there are several.
std::string BacktestTable(const BacktestRun& run);
// One line per figure: market, verdict, claim, days, figure, value, low, high, finding.
std::string BacktestCsv(const BacktestRun& run);
// {"markets": [{"name", "days": [{"date", "basic_report", "neural_price", "close",
// "close_after"}...], "summary": [ROW...]}...], "summary": [ROW...], "family": {...}}; the days'
// "close_after" and the summaries are of the first horizon. With several horizons each day adds
// "closes_after" (one per horizon), and each market and the whole run "other_horizons":
// [{"horizon", "summary"}...].
std::string BacktestJson(const BacktestRun& run);
