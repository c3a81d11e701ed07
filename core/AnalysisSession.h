#pragma once
// The analysis session: the road Select Markets -> PreProcess Data -> Correlate / Run Neural
// Nets over one program state, which both programs drive. The desktop's main window owns one
// and shows what its steps return; orvant-cli builds one over a fresh state and writes what they
// return; neither program drives the other.
//
// The session is thin. The lists (markets, analysis records, correlations) stay in the program
// state, where the dialogs and reports read them; the session adds the four facts of the road
// and one method per step. A step returns its problems and its own texts as values and shows
// nothing; the caller shows them its own way:
//
//   AnalysisSession session(state);              // over a state whose paths are set
//   session.Select({"GOLD.DAT", "SILVER.DAT"});
//   StepOutcome loaded = session.Preprocess();   // loaded.problems, then loaded.texts
//   if (session.Facts().preprocessed) session.RunNets();
//
// The facts are independent: after preprocessing, Correlate, Run Neural Nets and Graphs may come
// in any order, and each records only its own. Which menu item is enabled is derived from them
// (core/MenuEnabling.h), as the status bar's step is.
//
// One thread. A program state and the session over it belong to the thread that made them (the
// desktop's window thread). Work elsewhere (training, a one-step Analyze, a chart's history, an
// update) runs on its own ProgramState with its own session, whose paths and report limits it
// copied before it began; when it has returned, the window's thread takes its results over:
//
//   ProgramState workerState;  workerState.paths = state.paths;  // window thread
//   AnalysisSession worker(workerState);                                     // ... then on the worker:
//   worker.Select(files); worker.Preprocess(); worker.Correlate(); worker.RunNets();
//   session.TakeOver(worker);                   // back on the window thread, the worker done
#include <string>
#include <vector>

#include "base/Problem.h"

struct ProgramState;
class Platform;

// The four events of the road, each recorded as a fact of its own.
struct SessionFacts {
  // A selection of at least one market was confirmed (an empty one leaves nothing to
  // preprocess). A cancelled Select Markets records nothing.
  bool selectionConfirmed = false;
  bool preprocessed = false;  // PreProcess Data ran on the confirmed selection
  bool correlated = false;    // Correlate ran on the analysis list of that preprocessing
  bool netsRun = false;       // Run Neural Nets evaluated every market of it
  bool operator==(const SessionFacts&) const = default;
};

// What one step did: its problems in the order met, then the texts it tells when it completed
// ("Pre-processing complete."). A refused step has its refusal among the problems and no text.
struct StepOutcome {
  Problems problems;
  std::vector<std::string> texts;
};

class AnalysisSession {
 public:
  // Over `state`, which it does not own. `waitCursor`: the platform whose wait cursor shows while
  // a step works; none for a session without a screen (orvant-cli, a worker thread).
  explicit AnalysisSession(ProgramState& state, Platform* waitCursor = nullptr);
  AnalysisSession(const AnalysisSession&) = delete;
  AnalysisSession& operator=(const AnalysisSession&) = delete;

  ProgramState& State() const { return state_; }
  const SessionFacts& Facts() const { return facts_; }

  // Select Markets: the market list becomes `files` (bare names in the data directory, in
  // order), and the selection is confirmed.
  StepOutcome Select(const std::vector<std::string>& files);
  // The confirmation of a selection whose market list the Select Markets dialog built itself.
  // The later facts start again.
  void ConfirmSelection();

  // PreProcess Data: loads the selected market files, computes their indicators and drops a
  // market whose values are not finite. Refused without a market list.
  StepOutcome Preprocess();
  // Correlate: the correlation of every pair of the analysis list. Refused without an analysis
  // list or with fewer than two markets in it.
  StepOutcome Correlate();
  // Run Neural Nets: each market's network, its neural price and its report file. Completes
  // only when no network file was missing.
  StepOutcome RunNets();

  // The facts recorded by hand, as if the step had completed (a view that did the step's work
  // itself, a test that built the lists): the same changes as the step's own.
  void PreprocessingComplete();
  void CorrelationComplete();
  void NeuralNetsFinished();

  // A worker runs the road for this session (the workspace's Analyze, on a session of its own):
  // until its results are taken over or dropped, the road's commands wait, so that nothing
  // changes the lists the results replace. Not an event of the road: no fact changes.
  void SetRoadBusy(bool busy) { roadBusy_ = busy; }
  bool RoadBusy() const { return roadBusy_; }

  // Takes over the lists and facts of `finished`, a session over another program state whose
  // work has returned: this state's lists are freed, `finished`'s state is left empty. The paths
  // and report limits of this state stay. Called on the thread that owns this session.
  void TakeOver(AnalysisSession& finished);

 private:
  ProgramState& state_;
  Platform* waitCursor_;
  SessionFacts facts_;
  bool roadBusy_ = false;
};
