#pragma once
// What orvant-cli backtest writes: the readable table, the CSV file and the JSON document.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/BacktestStatistics.h"

// Takes the next piece of a document being written; false stops the writing.
using BacktestJsonPut = std::function<bool(std::string_view piece)>;

struct BacktestRun {
  std::vector<int> horizons{5};         // as the markets' verdicts and the family's summaries hold them
  std::vector<BacktestMarket> markets;  // in the order given, refused ones included
  BacktestFamily family;                // of the tested markets: a summary each, in order, and over all
  // Gives `put` the JSON "days" array of the market at a place of `markets`, in pieces, when its
  // rows were written aside as its walk ended; false when they could not be read back or `put`
  // refused one. Without it, DayRowsJson of the market's own rows.
  std::function<bool(std::size_t place, const BacktestJsonPut& put)> dayRows;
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
// [{"horizon", "summary"}...]. It is given to `put` piece by piece in order: for each tested
// market its opening, its day rows and its summaries, then the summaries over all and the
// family. The whole is never held. False when a piece could not be had or `put` refused it.
bool WriteBacktestJson(const BacktestRun& run, const BacktestJsonPut& put);
