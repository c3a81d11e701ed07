#pragma once
// What the workspace's report panel tells of one market: the basic report's texts as the Basic
// Report dialog shows them, the last day's indicators, the network's figures on its test days
// against "no change", or the step of the road that has not run yet. Texts only; the desktop
// lays them out.
#include <string>
#include <utility>
#include <vector>

#include "core/AnalysisSession.h"

struct ProgramState;

struct ReportSection {
  std::string title;
  std::vector<std::pair<std::string, std::string>> rows;  // label, value
  std::vector<std::string> lines;                         // paragraphs below the rows ("\n" breaks a line)
};

struct MarketReport {
  std::string market;  // the market file
  std::vector<ReportSection> sections;
};

// The report on market file `file` from `state`, without the network's figures.
MarketReport MakeMarketReport(const ProgramState& state, const SessionFacts& facts, const std::string& file,
                              int currentYear);

// Where the network of a market and its days are: taken from the program state, so that the
// judgement can run on another thread.
struct NetworkQuestion {
  std::string file;      // the market file, as the list names it
  std::string dataPath;  // the market file's path
  std::string netPath;   // its network file's path
  std::string netName;   // NAME.NET
};
NetworkQuestion MarketNetworkQuestion(const ProgramState& state, const std::string& file);

// The network's figures: the days it was trained on, where the record beside it says so, and the
// network file judged on the market's own days (the last 15%, which training kept aside) against
// "no change", dates with the century of `currentYear`. It reads the whole market file and
// touches no program state.
ReportSection JudgeMarketNetwork(const NetworkQuestion& question, int currentYear);
