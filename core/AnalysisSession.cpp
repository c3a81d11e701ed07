/*
 * Runs each step against the lists in the program state. Preprocess and Correlate check the list
 * they depend on, free the previous result, work under the wait cursor and then record their fact
 * through the same method a caller may use by hand. Their refusals test the state's list heads,
 * not the facts, so the lists decide what can run. TakeOver moves a finished worker's lists here
 * instead of copying them.
 */
#include "core/AnalysisSession.h"

#include <utility>

#include "analysis/Correlation.h"
#include "analysis/FiniteValues.h"
#include "analysis/Indicators.h"
#include "analysis/NeuralNets.h"
#include "base/ProgramState.h"
#include "platform/Platform.h"

AnalysisSession::AnalysisSession(ProgramState& state, Platform* waitCursor) : state_(state), waitCursor_(waitCursor) {}

StepOutcome AnalysisSession::Select(const std::vector<std::string>& files) {
  SetMarketList(state_, files);
  ConfirmSelection();
  return {};
}

// A fresh SessionFacts clears the three later facts at once; without a list head all four end up
// false.
void AnalysisSession::ConfirmSelection() { facts_ = SessionFacts{state_.Head != nullptr}; }

StepOutcome AnalysisSession::Preprocess() {
  StepOutcome outcome;
  if (state_.Head == nullptr) {
    outcome.problems.push_back(Refusal("No markets selected."));
    return outcome;
  }
  if (state_.HeadFile != nullptr) FreeAnalysisList(state_);
  {
    WaitCursor wait(waitCursor_);
    // This assignment replaces the whole problem list, so it has to come before the loop that
    // appends one entry per dropped market.
    outcome.problems = LoadMarketsWithIndicators(state_);
    for (const std::string& file : DropMarketsNotFinite(state_))
      outcome.problems.emplace_back(ProblemKind::ValuesTooLarge, file);
  }
  PreprocessingComplete();
  outcome.texts.push_back("Pre-processing complete.");
  return outcome;
}

StepOutcome AnalysisSession::Correlate() {
  StepOutcome outcome;
  if (state_.HeadFile == nullptr) {
    outcome.problems.push_back(Refusal("You must pre-process first."));
    return outcome;
  }
  if (state_.HeadFile->next == nullptr) {
    outcome.problems.push_back(Refusal("You must select more than one market."));
    return outcome;
  }
  if (state_.HeadLine != nullptr) FreeCorrelationList(state_);
  {
    WaitCursor wait(waitCursor_);
    CorrelateMarkets(state_);
  }
  CorrelationComplete();
  outcome.texts.push_back("Correlation complete.");
  return outcome;
}

StepOutcome AnalysisSession::RunNets() {
  NeuralNetsRun run = RunNeuralNets(state_, waitCursor_);
  StepOutcome outcome{std::move(run.problems), {}};
  // An unfinished run hands back its problems without a text and leaves netsRun as it was.
  if (!run.finished) return outcome;
  NeuralNetsFinished();
  outcome.texts.push_back("Neural Nets Finished.");
  return outcome;
}

// A new preprocessing freed the correlation list and evaluated no network: what was correlated
// or run before it is no longer there.
void AnalysisSession::PreprocessingComplete() {
  facts_.preprocessed = true;
  facts_.correlated = false;
  facts_.netsRun = false;
}

void AnalysisSession::CorrelationComplete() { facts_.correlated = true; }

void AnalysisSession::NeuralNetsFinished() { facts_.netsRun = true; }

// The old lists are freed while this state's pointers still lead to them; then the node stores are
// swapped and the pointers follow their stores. Nulling the worker's pointers keeps it from
// reaching nodes now held here. roadBusy_ is not touched.
void AnalysisSession::TakeOver(AnalysisSession& finished) {
  ProgramState& from = finished.state_;
  CleanUpMarketList(state_);
  FreeAnalysisList(state_);
  state_.FileNodes.Swap(from.FileNodes);
  state_.AnalNodes.Swap(from.AnalNodes);
  state_.CorelNodes.Swap(from.CorelNodes);
  state_.Head = std::exchange(from.Head, nullptr);
  state_.HeadFile = std::exchange(from.HeadFile, nullptr);
  state_.HeadLine = std::exchange(from.HeadLine, nullptr);
  state_.CurrFile = std::exchange(from.CurrFile, nullptr);
  state_.CorrLine = std::exchange(from.CorrLine, nullptr);
  state_.NetMarker = from.NetMarker;
  // The worker loaded the markets afresh: an update before it no longer makes them out of date.
  state_.AnalysisOutOfDate = from.AnalysisOutOfDate;
  facts_ = std::exchange(finished.facts_, SessionFacts{});
}
