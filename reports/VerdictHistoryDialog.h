#pragma once
// Reports > Verdict History...: the walk-forward test of the basic report on the selected
// markets (or, with none selected, on every market file that has a network), run off the
// window's thread behind a progress dialog, then shown as a table per market and over all of
// them, with a picture per verdict: how the close moved over the horizon on that verdict's days
// against all days.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "reports/BacktestStatistics.h"

struct ProgramState;
class TSurface;

// What one run found, for the dialog to show.
struct VerdictHistory {
  int horizon = 5;
  std::vector<BacktestMarket> markets;     // in order, refused ones included
  std::vector<std::string> scopes;         // "All markets", then the tested markets' names
  std::vector<BacktestSummary> summaries;  // one per scope
  std::vector<std::vector<const BacktestMarket*>> scopeMarkets;
  BacktestFamily family;  // the run judged as one family: its size, block lengths, sensitivity
};

// The market files of a run: those of the market list, or else every file of the data
// directory whose network file NAME.NET is in the neural-net directory, by name.
std::vector<std::string> VerdictHistoryFiles(const ProgramState& state);

// Walks `files` with the state's directories and report parameters and judges them as one family;
// `progress` as WalkMarkets takes it (the judging counts as the last tenth of the work).
// With `walkForward`, the networks are retrained as the walk goes instead of read from their files.
VerdictHistory MakeVerdictHistory(const ProgramState& state, const std::vector<std::string>& files,
                                  const BacktestProgress& progress = {}, bool walkForward = false);

// The command: the run behind the platform's progress dialog, a refusal per market not tested,
// then the dialog when any market was tested.
void ShowVerdictHistory(TWindow& owner);

// The family of the run over `tested` (markets of `history`), and the scopes the dialog offers:
// "All markets" first, then each market.
void JudgeHistory(VerdictHistory& history, const std::vector<const BacktestMarket*>& tested,
                  const FamilyOptions& options);

// The picture of a verdict (DrawMoveDistribution below): the bands' reach (percent) and the share
// of days per band, of all days and of the verdict's.
struct MoveDistribution {
  double reach = 1.0;
  std::vector<double> all, verdict;
  std::size_t allDays = 0, verdictDays = 0;
};

enum class VerdictHistoryControl {
  Scopes = 101,
  Verdicts = 102,
  Table = 103,
  Picture = 104,
  Method = 105,
  WalkForward = 106,  // runs again with networks retrained as the walk goes, behind the progress dialog
};

const DialogTemplate& VerdictHistoryTemplate();

class VerdictHistoryDialog : public TDialog {
 public:
  VerdictHistoryDialog(TWindow* parent, const VerdictHistory& history);

  void SetupWindow() override;
  bool Paints() const override { return true; }
  // The table of the chosen scope and the picture of the chosen verdict.
  void PaintWindows() override;
  // The same markets again with the walk-forward; a cancelled run keeps what is shown.
  void RunWalkForward();
  const VerdictHistory& Shown() const { return *shown_; }

 private:
  void ShowHistory();

  const VerdictHistory* shown_;
  VerdictHistory walked_;
  TListBox scopes_;
  TListBox verdicts_;
  TStatic method_;
  // The pictures already made, by scope and verdict: over many markets each takes millions of moves.
  std::map<std::pair<int, int>, MoveDistribution> distributions_;
};

// The compact table of `summary`, a line per verdict, in the fixed-pitch font.
void DrawVerdictTable(TSurface& surface, const BacktestSummary& summary);
// The distribution of the moves (percent) on a verdict's days, in blue, against all days, in
// grey: the share of days per band of moves, over the bands that hold 98% of all days.
void DrawMoveDistribution(TSurface& surface, const std::vector<double>& verdictMoves,
                          const std::vector<double>& allMoves, const std::string& verdict);
MoveDistribution DistributionOf(const std::vector<double>& verdictMoves, const std::vector<double>& allMoves);
// The same for verdict row `row` (0: all days) of a summary over the tested days of `markets`.
MoveDistribution DistributionOf(const std::vector<const BacktestMarket*>& markets, int row);
void DrawMoveDistribution(TSurface& surface, const MoveDistribution& distribution, const std::string& verdict);
