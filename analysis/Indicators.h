#pragma once
// The indicator columns of the analysis matrix, computed from the loaded prices.
#include "marketdata/MarketFile.h"

struct ProgramState;
struct AnalData;

// The first argument if it is greater than the second, otherwise the second (so the second on a
// tie).
float LargerOf(float a, float b);

// The indicator columns of every record of the analysis list.
void ComputeIndicators(ProgramState& state);

// The indicator columns of one record: rows 18 onwards up to its end marker, and pdi and ndi of
// the days their windows cover. A record of 18 data rows or fewer is left as it is.
void ComputeIndicators(AnalData& record);

// PreProcess Data's loading and indicators: LoadMarketFiles with each record's indicators
// computed as soon as its rows are in (on the worker threads that read the files ahead), the
// same records, cursors and problems as LoadMarketFiles followed by ComputeIndicators(state).
Problems LoadMarketsWithIndicators(ProgramState& state, MarketLoadWay way = MarketLoadWay::Fast, unsigned threads = 0);
