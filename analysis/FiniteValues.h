#pragma once
// Values that are not numbers must not reach a report, a picture or a verdict. A mistyped high
// of 1e18 is a price the loader takes, but the squares of its deviations overflow, and an
// indicator of that window becomes infinite; a network of huge weights can give a neural value
// that is not a number. Such a market leaves the lists, as a market with insufficient data does,
// with the problem ValuesTooLarge ("Values too large to analyse.").
#include <string>
#include <vector>

#include "base/Records.h"

struct ProgramState;

// Whether every cell of the data rows of `record` is finite.
bool AllFinite(const AnalData& record);

// Takes every market whose analysis record holds a value that is not finite out of the analysis
// list and the market list, whose nodes are in the same order, and its correlations out of the
// correlation list; returns their file names, in order.
std::vector<std::string> DropMarketsNotFinite(ProgramState& state);
