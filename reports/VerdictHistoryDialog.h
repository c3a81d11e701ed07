#pragma once
// Reports > Verdict History...: the walk-forward test of the basic report on the selected
// markets (or, with none selected, on every market file that has a network), run off the
// window's thread behind a progress dialog, then shown as a table per market and over all of
// them, with a picture per verdict: how the close moved over the horizon on that verdict's days
// against all days.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "reports/BacktestStatistics.h"

struct ProgramState;
class TSurface;

// The picture of a verdict (DrawMoveDistribution below): the bands' reach (percent) and the days
// per band, of all days and of the verdict's, counted and as shares.
struct MoveDistribution {
  double reach = 1.0;
  std::vector<double> all, verdict;
  std::vector<std::size_t> allCounts, verdictCounts;
  std::size_t allDays = 0, verdictDays = 0;
};

constexpr int kMoveBands = 25;  // the bands of a picture

// The moves of a scope's days counted once into the bands of its pictures, for every verdict row:
// the picture of any verdict of the scope is made from its row's counts.
struct MoveBands {
  double reach = 1.0;                // percent: the size of move that 98% of the days do not pass
  std::size_t days = 0;              // all days of the scope
  std::vector<std::size_t> rowDays;  // the days of each verdict row (0: all days), empty with no day
  std::vector<std::size_t> counts;   // the days per band, kMoveBands for each row in turn
};

// What one run found, for the dialog to show.
struct VerdictHistory {
  int horizon = 5;
  std::vector<BacktestMarket> markets;     // in order, refused ones included
  std::vector<std::string> scopes;         // "All markets", then the tested markets' names
  std::vector<BacktestSummary> summaries;  // one per scope
  std::vector<std::vector<const BacktestMarket*>> scopeMarkets;
  BacktestFamily family;  // the run judged as one family: its size, block lengths, sensitivity
  // The moves of every tested day counted for the pictures of "All markets", as part of the run:
  // over thousands of markets they are tens of millions.
  std::optional<MoveBands> allMarketsBands;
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
// "All markets" first, then each market; the moves of "All markets" counted for its pictures.
void JudgeHistory(VerdictHistory& history, const std::vector<const BacktestMarket*>& tested,
                  const FamilyOptions& options);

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
  // The counted moves of scope `scope`: those of the run for "All markets", else counted once.
  const MoveBands& BandsOf(int scope);

  const VerdictHistory* shown_;
  VerdictHistory walked_;
  TListBox scopes_;
  TListBox verdicts_;
  TStatic method_;
  // The moves of each market shown so far, counted for its pictures.
  std::map<int, MoveBands> bands_;
};

// The compact table of `summary`, a line per verdict, in the fixed-pitch font.
void DrawVerdictTable(TSurface& surface, const BacktestSummary& summary);
// The distribution of the moves (percent) on a verdict's days, in blue, against all days, in
// grey: the share of days per band of moves, over the bands that hold 98% of all days.
void DrawMoveDistribution(TSurface& surface, const std::vector<double>& verdictMoves,
                          const std::vector<double>& allMoves, const std::string& verdict);
MoveDistribution DistributionOf(const std::vector<double>& verdictMoves, const std::vector<double>& allMoves);
// The moves of the tested days of `markets` counted into bands, on up to `threads` threads.
MoveBands CountMoveBands(const std::vector<const BacktestMarket*>& markets, unsigned threads = 1);
// The picture of verdict row `row` (0: all days) from the counted moves of its scope.
MoveDistribution DistributionOf(const MoveBands& bands, int row);
// The same over the tested days of `markets`.
MoveDistribution DistributionOf(const std::vector<const BacktestMarket*>& markets, int row);
void DrawMoveDistribution(TSurface& surface, const MoveDistribution& distribution, const std::string& verdict);
