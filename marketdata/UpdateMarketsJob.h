#pragma once
// Data > Update Markets...: the new days of the ticked markets from a folder of CSV exports or
// an address template, merged as `orvant-cli update` merges them (the same UpdateMarkets), off
// the window's thread behind a progress dialog that tells the market at work and each finished
// market's line. Cancel stops after the markets at work; what they wrote stays. Then a table of
// the results: new bars, filled days, differences and failures; when bars that differ were kept,
// the user may have them replaced. A run in which no market failed is kept as the data
// directory's last update; a run that changed a loaded market makes the analysis out of date.
#include <string>
#include <vector>

#include "marketdata/MarketUpdate.h"
#include "platform/JobViews.h"

class TWindow;

// The results as a table: the market, its source, new bars, filled days, differing days, and
// the market's line (or its failure).
TableView UpdateTable(const UpdateRun& run, bool stopped, std::size_t chosen);

// The markets of `run` whose differing bars were kept.
std::vector<std::string> KeptDifferences(const UpdateRun& run);

// The update of `choice.chosen` behind the progress dialog of `owner`'s platform; marks the
// analysis out of date when a loaded market changed, and keeps the time of a run without
// failures. `stopped` tells whether Cancel left markets out.
UpdateRun UpdateChosenMarkets(TWindow& owner, const UpdateChoice& choice, bool& stopped);

// The command: the choice, the update, the table, and the question about the differing bars.
void UpdateMarketsCommand(TWindow& owner);

// The status bar's field of the last update of `dataDir`: "Updated: 2027-01-02 17:40 UTC",
// "Updated: never"; with ", analysis out of date" when `outOfDate`.
std::string UpdateStatusField(const std::string& dataDir, bool outOfDate);
