#pragma once
// The verdict of the basic report on one market's most recent day: general trend, market state
// or overall strength, short-term outlook and trailing stop loss, graded against the seven
// report parameters. A plain function of the program state, for the report dialog and for
// orvant-cli alike.
#include <string>
#include <string_view>
#include <vector>

struct AnalData;
struct ProgramState;

struct BasicReport {
  // The refusals, in the order they are shown; the fields are empty when there is one.
  std::vector<std::string> refusals;
  // The record reported on; null when the market was not found.
  AnalData* record = nullptr;
  // The texts of the report's fields 110, 111, 113, 112, 114 and 115.
  std::string market;      // 110: the record's name
  std::string trend;       // 111: "Up", "Down" or "Sideways"
  std::string thirdLabel;  // 113: "Market State:" or "Overall Strength:"
  std::string third;       // 112: the market state or the strength grade
  std::string outlook;     // 114: "Up", "Down" or "Sideways"
  std::string stopLoss;    // 115: the stop-loss distance in price units
};

// The report on the market whose file name is `marketName` (the first analysis record whose name
// is the part of `marketName` before its first "."). Reads the state only.
BasicReport MakeBasicReport(const ProgramState& state, std::string_view marketName);

// The first analysis record named like `marketName` up to its first ".", or null.
AnalData* FindReportRecord(const ProgramState& state, std::string_view marketName);
