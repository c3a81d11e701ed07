#pragma once
// The walk-forward test's figures as text: the lines of its table, shown by orvant-cli and by
// the desktop's Verdict History alike, and the words for its method.
#include <string>
#include <vector>

#include "reports/BacktestStatistics.h"

// What a verdict value claims, in words: "a rise", ...
const char* ClaimText(Claim claim);
// A row's finding in words: "skilful (p ...)", "not tested: too few days", ...
std::string FindingText(const VerdictRow& row);

// The column heads of the table.
std::string SummaryHeading();
// One line per verdict row, all days first, in the columns of the heading.
std::vector<std::string> SummaryRows(const BacktestSummary& summary);
// The trailing stop and the neural price, a line each.
std::string StopLine(const BacktestSummary& summary);
std::string NeuralLine(const BacktestSummary& summary);
// Which verdicts were found skilful, in words.
std::string SkillLine(const BacktestSummary& summary);
// The table narrowed to what a dialog can show: verdict, days, close rose, mean absolute move,
// finding in short.
std::string CompactHeading();
std::vector<std::string> CompactRows(const BacktestSummary& summary);
std::string CompactStopLine(const BacktestSummary& summary);
std::string CompactNeuralLine(const BacktestSummary& summary);
// How the intervals and the tests were made.
std::string MethodLine(int horizon);

// A figure with its interval: "+0.12 [-0.05, +0.30]" for moves, "51.2% [49.0%, 53.3%]" for
// shares, "-" when no day counts.
std::string MoveText(const Interval& interval);
std::string ShareText(const Interval& interval);
std::string SizeText(const Interval& interval);
