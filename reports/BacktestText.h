#pragma once
// The walk-forward test's figures as text: the lines of its table, shown by orvant-cli and by
// the desktop's Verdict History alike, and the words for its method.
#include <string>
#include <vector>

#include "reports/BacktestStatistics.h"

// What a verdict value claims, in words: "a rise", ...
const char* ClaimText(Claim claim);
// The finding of a tested claim in a word or three: "skilful", "borderline", "no skill shown".
const char* FindingWord(Finding finding);
// A row's finding in words: "skilful (p 0.0004 alone, adjusted 0.0021 [0.0013, 0.0033], block 23)",
// "not tested: too few days", ...
std::string FindingText(const VerdictRow& row);

// The column heads of the table.
std::string SummaryHeading();
// One line per verdict row, all days first, in the columns of the heading.
std::vector<std::string> SummaryRows(const BacktestSummary& summary);
// The trailing stop and the neural price, a line each; then the neural price's forecast tests.
std::string StopLine(const BacktestSummary& summary);
std::string NeuralLine(const BacktestSummary& summary);
std::string ForecastLine(const BacktestSummary& summary);
// Which verdicts were found skilful, and which borderline, in words.
std::string SkillLine(const BacktestSummary& summary);
// The table narrowed to what a dialog can show: verdict, days, close rose, mean size in units of
// volatility, block length, finding in short; the column heads first, then one line per verdict
// row, each column as wide as its widest cell.
std::vector<std::string> CompactTable(const BacktestSummary& summary);
std::string CompactStopLine(const BacktestSummary& summary);
std::string CompactNeuralLine(const BacktestSummary& summary);
std::string CompactForecastLine(const BacktestSummary& summary);
// The family in a few words: size, resamples, seed, block length, what changes at 2L and 4L.
std::string CompactFamilyLine(const BacktestFamily& family);
// The family of the run: its size, resamples and seed; the block length and where it came from;
// what changes at twice and four times the length.
std::vector<std::string> FamilyLines(const BacktestFamily& family);
// A count of days in words: "1 day", "5 days".
std::string DaysText(int days);
// The horizons in words: "5", "1, 5 and 20".
std::string HorizonsText(const std::vector<int>& horizons);
// How the intervals and the tests were made.
std::string MethodLine(const BacktestFamily& family);

// A figure with its interval: "+0.12 [-0.05, +0.30]" for moves, "51.2% [49.0%, 53.3%]" for
// shares, "-" when no day counts; the figure alone when it has no interval.
std::string MoveText(const Interval& interval);
std::string ShareText(const Interval& interval);
std::string SizeText(const Interval& interval);
// A row's difference from all days: percentage points for a direction, units of volatility
// for a size.
std::string DifferenceText(const VerdictRow& row);
