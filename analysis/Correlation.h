#pragma once
struct ProgramState;

// Builds the correlation list: one record per pair of markets of the analysis list.
void CorrelateMarkets(ProgramState& state);
