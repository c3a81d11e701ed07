#pragma once
struct ProgramState;

// The indicator columns of every record of the analysis list.
void ComputeIndicators(ProgramState& state);
