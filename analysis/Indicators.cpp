#include "analysis/Indicators.h"

// Not built yet.
void ComputeIndicators(ProgramState&) {}
