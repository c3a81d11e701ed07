#include "analysis/NeuralNets.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DayRule.h"
#include "analysis/FiniteValues.h"
#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "analysis/ReportFile.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/Platform.h"

namespace {

// The network file of the record in hand: its name up to the first "." and ".NET".
void NameNetworkFile(ProgramState& state, NetworkStore& store) {
  std::string name = state.CurrFile->name;
  name.erase(std::min(name.find('.'), name.size()));
  store.WeightsFile = name + ".NET";
  store.MinMaxFile = store.WeightsFile;
}

// The reports that could not be written. Where the output directory refuses every file, they
// are said once, with the directory, the reason and the remedy; else each is said as it comes.
class UnwrittenReports {
 public:
  UnwrittenReports(const ProgramState& state, Problems& problems) : state_(state), problems_(problems) {}
  ~UnwrittenReports() {
    if (count_ > 0) problems_.push_back(ReportsRefusedByDirectory(first_, state_.paths.outputDir, reason_, count_));
  }
  void Add(const Problems& unwritten) {
    for (const Problem& problem : unwritten) {
      if (count_ == 0 && !checked_) {
        checked_ = true;
        reason_ = OutputDirectoryRefusal(state_.paths.outputDir);
      }
      if (reason_.empty()) {
        problems_.push_back(problem);
      } else if (count_++ == 0) {
        first_ = problem.file;
      }
    }
  }

 private:
  const ProgramState& state_;
  Problems& problems_;
  bool checked_ = false;
  std::string reason_;  // why the directory refuses every file; empty when it does not
  std::string first_;
  std::size_t count_ = 0;
};

// Evaluates every market in list order; stops at the first whose network file is missing.
// False when it stopped there.
bool EvaluateMarkets(ProgramState& state, NetworkStore& store, Problems& problems) {
  UnwrittenReports unwrittenReports(state, problems);
  for (state.CurrFile = state.HeadFile; state.CurrFile != nullptr; state.CurrFile = state.CurrFile->next) {
    NameNetworkFile(state, store);
    const Problems unread = ReadNetsData(state, store);
    if (!unread.empty()) {
      problems.insert(problems.end(), unread.begin(), unread.end());
      return false;
    }
    RunNetwork(state, store);
    RunScale(state);
    // Neural values that are not numbers are not written; the market leaves the lists after the
    // run.
    if (WindowRefusal(*state.CurrFile) != DayRefusal::None) {
      problems.emplace_back(ProblemKind::ValuesTooLarge, state.CurrFile->name);
      continue;
    }
    // A report that cannot be written is refused; the run goes on.
    unwrittenReports.Add(WriteFile(state));
  }
  return true;
}

// A selected market file that a report of the selection would replace, as the command line
// refuses it: the whole selection, loaded or not, since a market left out of the analysis may
// still be named like the report of one in it. Without an output directory no report is written.
std::optional<ReportClash> SelectionReportClash(const ProgramState& state) {
  const PathsData& paths = state.paths;
  if (paths.outputDir.empty()) return std::nullopt;
  std::vector<std::string> files;
  for (const FileList* node = state.Head; node != nullptr; node = node->next) files.push_back(node->FileName);
  return FindReportClash(files, DirectoryOf(state.Base_Path, paths.dataDir),
                         DirectoryOf(state.Base_Path, paths.outputDir));
}

}  // namespace

NeuralNetsRun RunNeuralNets(ProgramState& state, Platform* waitCursor) {
  NetworkStore store;  // goes on every path out of the command
  state.NetMarker = 1;
  state.CurrFile = state.HeadFile;
  NeuralNetsRun run;
  if (state.CurrFile == nullptr) {
    run.problems.emplace_back(ProblemKind::NotPreprocessed);
    return run;
  }
  // Refused before anything is written: a report must not take the place of a market file.
  if (const std::optional<ReportClash> clash = SelectionReportClash(state)) {
    run.problems.emplace_back(ProblemKind::ReportWouldReplace, clash->replaced, clash->market);
    EnterDirectory(state.Base_Path);  // as after a run: PreProcess Data left the data directory current
    return run;
  }
  {
    WaitCursor wait(waitCursor);
    run.finished = EvaluateMarkets(state, store, run.problems);
    DropMarketsNotFinite(state);
    EnterDirectory(state.Base_Path);
  }
  return run;
}
