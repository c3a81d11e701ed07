#pragma once
// The analysis road of orvant-cli: a fresh program state and an analysis session over it, the
// selection of the given market files, then PreProcess Data, Correlate, Run Neural Nets and the
// basic reports, each step as far as the session's menu table allows, as the desktop's menu
// would. `analyze` runs it and writes what it computed; `graph` runs it before painting.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/Commands.h"
#include "app/cli/OptionParser.h"
#include "base/ProgramState.h"
#include "core/AnalysisSession.h"

struct RoadOptions {
  std::string dataDir;    // absolute
  std::string netsDir;    // absolute
  std::string outDir;     // absolute
  std::string jsonPath;   // absolute; empty when no JSON is wanted, "-" for standard output
  std::string jsonGiven;  // --json as the user wrote it: the name messages show
  // Report parameters by name, in the order given (the last of a name counts).
  std::vector<std::pair<ReportParameter, std::int16_t>> params;
  std::vector<std::string> files;  // market file names in the data directory, in order
};

struct RoadParse : OptionsParse {
  RoadOptions options;
};

// Parses: --data DIR --nets DIR --out DIR [--json FILE] [--param NAME=VALUE]... FILE...
// (each option also as --name=VALUE; "--" ends the options) and the command's own `extra`
// options. Directories must exist; they and the JSON path are made absolute against the current
// working directory. A command that writes no report files has no --out (`outDir` false).
RoadParse ParseRoadArgs(const Args& args, const std::vector<CliOption>& extra, bool outDir = true);
// The same with the command's own options read by a function of their own.
RoadParse ParseRoadArgs(const Args& args, const ExtraOptionParser& extra = {}, bool outDir = true);

// What the road made of one market beyond its analysis record.
struct MarketOutput {
  std::string basicReportJson = "null";  // a JSON value
  std::string basicReportText;           // readable lines for the summary, each ending with "\n"
};

// A message of the road: a problem (with the file it concerns, where it concerns one) or a text
// a step tells when it completed.
struct RoadMessage {
  std::string text;
  std::string file;
  bool problem = false;
};

class AnalysisRoad {
 public:
  // `echoMessages`: whether each message also goes to standard error, one line as it comes; a
  // problem's line names its file first, "FILE: text", unless the text names it already.
  explicit AnalysisRoad(RoadOptions options, bool echoMessages = true);
  AnalysisRoad(const AnalysisRoad&) = delete;
  AnalysisRoad& operator=(const AnalysisRoad&) = delete;

  // Runs the road once. The working directory is the current one again at the end.
  void Run();

  ProgramState& State() { return state_; }
  const ProgramState& State() const { return state_; }
  const AnalysisSession& Session() const { return session_; }
  const RoadOptions& Options() const { return options_; }

  // The texts of the messages, in order.
  std::vector<std::string> Messages() const;
  // The messages, in order.
  const std::vector<RoadMessage>& Told() const { return told_; }
  // Tells `problems` as the road's own, after what it told so far.
  void Tell(const Problems& problems);
  // 1 when the run met any problem, otherwise 0.
  int ExitStatus() const { return problems_ == 0 ? kExitOk : kExitRefused; }
  // One entry per record of the analysis list, in its order (filled by Run).
  const std::vector<MarketOutput>& Outputs() const { return outputs_; }
  // The year of today's date, by which a two-digit year of the files gets its century.
  int CurrentYear() const;

 private:
  // A step of the session, run as the desktop's menu would let it run.
  void Step(int command, StepOutcome (AnalysisSession::*step)());
  void Tell(const StepOutcome& outcome);
  // Records `message` and writes `line` for it.
  void Tell(RoadMessage message, const std::string& line);
  void ApplyReportParameters();
  void MakeBasicReports();

  RoadOptions options_;
  bool echo_;
  ProgramState state_;
  AnalysisSession session_;
  std::vector<RoadMessage> told_;
  std::size_t problems_ = 0;
  std::vector<MarketOutput> outputs_;
};
