#pragma once
// What the main window's status bar tells: the data directory, how many markets are selected
// and loaded, the last date among the loaded ones and the furthest step the analysis reached.
#include <string>
#include <vector>

class AnalysisSession;

// The step is the furthest fact of the session: the nets run, the markets correlated, the
// markets preprocessed; else "selected" while there is a market list.
std::vector<std::string> StatusFields(const AnalysisSession& session, int currentYear);
