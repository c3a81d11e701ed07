#pragma once
// Loading the market files of the market list into the analysis list.
struct ProgramState;
class TWindow;

// The loading half of PreProcess Data: every market of the market list is read into a new
// analysis record; a missing or too short file is reported (owned by `owner`) and its market
// leaves the market list.
void LoadMarketFiles(ProgramState& state, TWindow& owner);
