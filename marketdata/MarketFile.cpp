#include "marketdata/MarketFile.h"

// Not built yet.
void LoadMarketFiles(ProgramState&, TWindow&) {}
