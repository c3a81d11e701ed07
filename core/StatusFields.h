#pragma once
// What the main window's status bar tells: the data directory, how many markets are selected
// and loaded, the last date among the loaded ones, the furthest step the analysis reached, and
// when the data directory was last updated (and whether that made the analysis out of date).
#include <string>
#include <vector>

class AnalysisSession;

// The step is the furthest fact of the session: the nets run, the markets correlated, the
// markets preprocessed; else "selected" while there is a market list.
std::vector<std::string> StatusFields(const AnalysisSession& session, int currentYear);
