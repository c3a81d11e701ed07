#pragma once
// The verdict of the basic report on one market's most recent day: general trend, market state
// or overall strength, short-term outlook and trailing stop loss, graded against the seven
// report parameters. A plain function of the program state, for the report dialog and for
// orvant-cli alike.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ReportParameters.h"

struct AnalData;
struct ProgramState;

// The note under the basic report's figures, in the three lines the report shows.
inline constexpr std::array<const char*, 3> kBasicReportNote = {"Note: Factors affect the financial markets",
                                                                "markets that no software can", "take into account."};

struct BasicReport {
  // The refusals, in the order they are shown; the fields are empty when there is one.
  std::vector<std::string> refusals;
  // The record reported on; null when the market was not found.
  AnalData* record = nullptr;
  // The texts of the report's fields, from the top (BasicReportControl).
  std::string market;       // the record's name
  std::string trend;        // "Up", "Down" or "Sideways"
  std::string thirdLabel;   // "Market State:" or "Overall Strength:"
  std::string third;        // the market state or the strength grade
  std::string outlook;      // "Up", "Down" or "Sideways"
  std::string stopLoss;     // the stop-loss distance in price units
  double stopDistance = 0;  // the distance that stopLoss shows, as a number
};

// The verdict on the last data row of `record` (refused with "Not enough data for a report."
// when it has too few rows): what the report dialog shows once it has found the record.
BasicReport ReportOnRecord(const ReportLimits& limits, AnalData& record);

// The report on the market whose file name is `marketName` (the first analysis record whose name
// is the part of `marketName` before its first "."). Reads the state only.
BasicReport MakeBasicReport(const ProgramState& state, std::string_view marketName);

// The first analysis record named like `marketName` up to its first ".", or null.
AnalData* FindReportRecord(const ProgramState& state, std::string_view marketName);
