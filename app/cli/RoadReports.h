#pragma once
// The basic report of each market at the end of the analysis road.
#include "app/cli/AnalysisRoad.h"

struct BasicReport;

// The one place where the road makes a market's basic report, called after Run Neural Nets for
// every record of the analysis list in order: its JSON value ("basic_report") and its readable
// lines in the summary. A market without a report keeps null and no lines.
MarketOutput MakeBasicReport(AnalysisRoad& road, AnalData& record);

// The JSON value "basic_report" of a report: its six texts by field name (all empty when it was
// refused).
std::string BasicReportJson(const BasicReport& report);
