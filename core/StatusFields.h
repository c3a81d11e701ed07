#pragma once
// What the main window's status bar tells: the data directory, how many markets are selected
// and loaded, the last date among the loaded ones, the furthest step the analysis reached, and
// when the data directory was last updated (and whether that made the analysis out of date).
#include <string>
#include <vector>

struct ProgramState;
class TMenu;

// The step is read from the menu, whose states the four menu events set: Basic Report enabled
// means the nets have run, Correlation that the markets were correlated, Graphs that they were
// preprocessed.
std::vector<std::string> StatusFields(const ProgramState& state, const TMenu& menu, int currentYear);
