#include "app/cli/RoadReports.h"

// The basic report is not made here yet: every market keeps "basic_report": null and its
// summary block shows no report lines.
MarketOutput MakeBasicReport(AnalysisRoad&, AnalData&) { return MarketOutput{}; }
