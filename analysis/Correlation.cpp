#include "analysis/Correlation.h"

// Not built yet.
void CorrelateMarkets(ProgramState&) {}
