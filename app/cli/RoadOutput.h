#pragma once
// What the analysis road computed, as JSON and as a readable summary.
#include <string>

#include "app/cli/AnalysisRoad.h"

// The JSON document of a run: its messages, every market of the analysis list with its whole
// matrix and basic report, and the correlation list.
std::string RoadJson(const AnalysisRoad& road);

// The readable summary of a run: one block per market (its rows, last day and a few of the last
// day's values, prices in the file's unit), then the correlation table.
std::string RoadSummary(const AnalysisRoad& road);
