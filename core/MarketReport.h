#pragma once
// What the workspace's report panel tells of one market: the basic report's texts as the Basic
// Report dialog shows them, the last day's indicators, the network's figures on its test days
// against "no change", or the step of the road that has not run yet. Texts only; the desktop
// lays them out.
#include <string>
#include <utility>
#include <vector>

struct ProgramState;

struct ReportSection {
  std::string title;
  std::vector<std::pair<std::string, std::string>> rows;  // label, value
  std::vector<std::string> lines;                         // text below the rows
};

struct MarketReport {
  std::string market;  // the market file
  std::vector<ReportSection> sections;
};

// Which of the road's facts the state holds: what the main window's menu shows.
struct RoadFacts {
  bool preprocessed = false;
  bool netsRun = false;
};

// The report on market file `file` from `state`. The network's figures are those of the
// network file of the neural-net directory judged on the market's own days (the last 15%,
// which training never saw), worked out here: they take a read of the whole market file.
MarketReport MakeMarketReport(const ProgramState& state, const RoadFacts& facts, const std::string& file,
                              int currentYear);
