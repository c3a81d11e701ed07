/*
 * Runs the verdict test over a set of market files and shows the outcome as a table and a picture
 * of moves counted into bands. MakeVerdictHistory walks the files, then JudgeHistory turns the
 * tested markets into scopes, summaries and counts that share one index. ShowVerdictHistory owns
 * the first result, and a walk-forward run started in the dialog puts one owned by the dialog in
 * its place. Painting looks up the selected scope and verdict, takes the scope's counts from the
 * run or from a cache, and draws them. Scopes hold pointers into their result's own markets, so a
 * result is moved, never copied.
 */
#include "reports/VerdictHistoryDialog.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/UsableCores.h"
#include "base/WorkAhead.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "reports/BacktestText.h"
#include "reports/Drawing.h"

namespace {

using Control = VerdictHistoryControl;

constexpr Color kAllDaysColor{150, 150, 150};
constexpr Color kVerdictColor{0, 0, 160};

// A configured directory as a path: relative ones are taken from the base directory.
std::string Directory(const ProgramState& state, const std::string& path) { return DirectoryOf(state.Base_Path, path); }

// Stands a TNullSurface in when the dialog has no surface for the area, so the drawing functions
// can take a reference and need no null check.
std::unique_ptr<TSurface> AreaSurface(TDialog& dialog, Control id) {
  std::unique_ptr<TSurface> surface = dialog.GetSurface(id);
  if (!surface) surface = std::make_unique<TNullSurface>();
  return surface;
}

int LineHeight(const TextMetrics& metrics) { return metrics.tmHeight + metrics.tmExternalLeading; }

}  // namespace

// A market list with entries wins outright: its names are returned in list order, without looking
// for the files or their networks. The data directory is searched only when the list is empty.
std::vector<std::string> VerdictHistoryFiles(const ProgramState& state) {
  std::vector<std::string> files;
  for (const FileList* node = state.Head; node != nullptr; node = node->next) files.push_back(node->FileName);
  if (!files.empty()) return files;
  namespace fs = std::filesystem;
  const std::string data = Directory(state, state.paths.dataDir);
  const std::string nets = Directory(state, state.paths.netsDir);
  std::error_code ec;
  // The error_code overloads keep an unreadable directory from throwing: the loop ends and the
  // names found so far are returned. The type checks inside use their own error code, so one odd
  // entry is skipped without ending the search.
  for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    // The network's name is the part before the first dot, so "ABC.DAT" and "ABC.X.DAT" both look
    // for "ABC.NET"; a name without a dot is used whole.
    if (fs::is_regular_file(nets + "/" + name.substr(0, name.find('.')) + ".NET", typeError)) files.push_back(name);
  }
  // Directory iteration has no specified order, and the order of the files becomes the order of
  // the markets in the dialog.
  std::sort(files.begin(), files.end());
  return files;
}

// Returns early with empty summaries when no market was tested or the run is cancelled before the
// judging; callers take empty summaries as "nothing to show". The markets are filled in even then,
// so their refusals can still be reported.
VerdictHistory MakeVerdictHistory(const ProgramState& state, const std::vector<std::string>& files,
                                  const BacktestProgress& progress, bool walkForward) {
  VerdictHistory history;
  BacktestOptions options;
  options.limits = state.limits;
  options.walkForward = walkForward;
  options.keepDays = false;  // the dialog shows the statistics and the moves, not the days' rows
  history.horizon = options.horizons.front();
  // The walk fills the first nine tenths of the progress bar: half the walk done reports 0.45. An
  // empty progress function counts as "go on".
  const auto walking = [&](double done) { return !progress || progress(done * 0.9); };
  history.markets = WalkMarkets(Directory(state, state.paths.dataDir), Directory(state, state.paths.netsDir), files,
                                options, walking);
  // These pointers aim at elements of history.markets, so that vector must not grow or be copied
  // from here on. Moving the whole history is fine, since a moved vector hands over its buffer and
  // the elements stay where they are.
  std::vector<const BacktestMarket*> tested;
  for (const BacktestMarket& market : history.markets)
    if (market.refusal.empty() && !market.stopped) tested.push_back(&market);
  if (tested.empty()) return history;
  // Asks once more between the walk and the judging, so that a cancel during the last market does
  // not start the judging.
  if (progress && !progress(0.9)) return history;
  FamilyOptions family;
  // Judges the one horizon the walk put first, which is why JudgeHistory can take the front of the
  // family's horizons.
  family.horizons = {history.horizon};
  JudgeHistory(history, tested, family);
  return history;
}

// Appends to scopes, scopeMarkets and summaries in step, so one index serves all three: 0 is all
// markets together and m + 1 is tested[m]. It expects a history whose lists are still empty and at
// least one horizon in the options.
void JudgeHistory(VerdictHistory& history, const std::vector<const BacktestMarket*>& tested,
                  const FamilyOptions& options) {
  history.family = JudgeRun(tested, options);
  history.scopes.push_back("All markets");
  history.scopeMarkets.push_back(tested);
  const HorizonSummaries& summaries = history.family.horizons.front();
  history.summaries.push_back(summaries.overall);
  for (std::size_t m = 0; m < tested.size(); ++m) {
    history.scopes.push_back(tested[m]->name);
    history.scopeMarkets.push_back({tested[m]});
    history.summaries.push_back(summaries.markets[m]);
  }
  // Counted here, on several threads and inside the run, so that the first painting of the dialog
  // does not have to go through the days of all markets.
  history.allMarketsBands = CountMoveBands(tested, UsableCores());
}

void ShowVerdictHistory(TWindow& owner) {
  const ProgramState& state = owner.State();
  const std::vector<std::string> files = VerdictHistoryFiles(state);
  if (files.empty()) {
    owner.ShowRefusal("No market file with a neural net was found.");
    return;
  }
  // Declared outside the callback because the dialog below keeps a pointer to it; it has to live
  // until ExecDialog returns.
  VerdictHistory history;
  bool cancelled = false;
  owner.GetPlatform().RunWithProgress(&owner, "Testing the verdicts of every day...",
                                      [&](const std::function<bool(double)>& progress) {
                                        history = MakeVerdictHistory(state, files, [&](double done) {
                                          // Remembers the answer as well as passing it on: the
                                          // history alone does not tell a cancelled run from one
                                          // in which no market could be tested.
                                          cancelled = !progress(done);
                                          return !cancelled;
                                        });
                                      });
  if (cancelled) return;
  for (const BacktestMarket& market : history.markets)
    if (!market.refusal.empty()) owner.ShowRefusal(market.file + ": " + market.refusal);
  if (history.summaries.empty()) return;
  VerdictHistoryDialog dialog(&owner, history);
  owner.GetPlatform().ExecDialog(dialog);
}

const DialogTemplate& VerdictHistoryTemplate() {
  // Built on the first call and kept, so the returned reference stays valid for the rest of the
  // program.
  static const DialogTemplate dialog = [] {
    DialogTemplate t{"VerdictHistory", "Verdict History", 0, 0, 590, 298, {}};
    t.Add(kNoId, ControlKind::Text, "Markets:", 4, 4, 80, 8);
    t.Add(Control::Scopes, ControlKind::ListBox, "", 4, 14, 110, 56);
    t.Add(kNoId, ControlKind::Text, "Picture of:", 4, 74, 80, 8);
    t.Add(Control::Verdicts, ControlKind::ListBox, "", 4, 84, 110, 180);
    t.Add(Control::Table, ControlKind::DrawingArea, "", 118, 4, 468, 160);
    t.Add(Control::Picture, ControlKind::DrawingArea, "", 118, 168, 468, 96);
    t.Add(Control::Method, ControlKind::Text, "", 4, 268, 468, 26);
    t.Add(Control::WalkForward, ControlKind::PushButton, "Walk Forward...", 476, 278, 62, 14);
    t.Add(IDOK, ControlKind::DefPushButton, "OK", 542, 278, 44, 14);
    return t;
  }();
  return dialog;
}

// Stores the address of `history`, not a copy, so the caller's object must outlive the dialog or
// at least its use of that first result.
VerdictHistoryDialog::VerdictHistoryDialog(TWindow* parent, const VerdictHistory& history)
    : TDialog(parent, VerdictHistoryTemplate()),
      shown_(&history),
      scopes_(this, Control::Scopes),
      verdicts_(this, Control::Verdicts),
      method_(this, Control::Method) {
  Respond(Control::WalkForward, Notify::Clicked, &VerdictHistoryDialog::RunWalkForward);
}

void VerdictHistoryDialog::SetupWindow() { ShowHistory(); }

// Fills the lists from whatever shown_ points to and is used both at opening and after a
// walk-forward run. The selections go back to the start, since the old indexes belong to another
// result.
void VerdictHistoryDialog::ShowHistory() {
  const VerdictHistory& history = *shown_;
  scopes_.SetItems(history.scopes);
  scopes_.SetSelIndex(0);
  std::vector<std::string> verdicts;
  if (!history.summaries.empty())
    for (const VerdictRow& row : history.summaries[0].verdicts) verdicts.push_back(row.Name());
  verdicts_.SetItems(verdicts);
  // A verdict's place in the list is also its row in the counted bands, where row 0 means all
  // days. Row 1 is therefore selected first when there is one; row 0 would only compare all days
  // with themselves.
  verdicts_.SetSelIndex(verdicts.size() > 1 ? 1 : 0);
  const bool walked = !history.markets.empty() && !history.markets.front().networks.empty();
  method_.SetText(std::string(walked ? "Walk-forward: networks retrained every 250 days, a gap of the horizon "
                                       "before each judged day. "
                                     : "") +
                  CompactFamilyLine(history.family));
}

void VerdictHistoryDialog::RunWalkForward() {
  const std::vector<std::string> files = VerdictHistoryFiles(State());
  // Collected in a local, so that a cancelled run or one without a tested market returns with
  // shown_, walked_ and the cached counts untouched.
  VerdictHistory walked;
  bool cancelled = false;
  GetPlatform().RunWithProgress(this, "Retraining the networks and testing every day...",
                                [&](const std::function<bool(double)>& progress) {
                                  walked = MakeVerdictHistory(
                                      State(), files,
                                      [&](double done) {
                                        cancelled = !progress(done);
                                        return !cancelled;
                                      },
                                      true);
                                });
  if (cancelled) return;
  for (const BacktestMarket& market : walked.markets)
    if (!market.refusal.empty()) ShowRefusal(market.file + ": " + market.refusal);
  if (walked.summaries.empty()) return;
  // A second walk-forward run overwrites the result that shown_ already points to. The bands are
  // cached by scope number alone, so they must be cleared before anything is painted from the new
  // result.
  walked_ = std::move(walked);
  shown_ = &walked_;
  bands_.clear();
  ShowHistory();
}

void VerdictHistoryDialog::PaintWindows() {
  // With nothing selected the index is negative and is taken as 0, the first entry.
  const int scope = std::max(scopes_.GetSelIndex(), 0);
  const int verdict = std::max(verdicts_.GetSelIndex(), 0);
  if (static_cast<std::size_t>(scope) >= shown_->summaries.size()) return;
  const BacktestSummary& summary = shown_->summaries[scope];
  {
    // The inner block releases the table's surface before the picture's surface is requested.
    std::unique_ptr<TSurface> table = AreaSurface(*this, Control::Table);
    DrawVerdictTable(*table, summary);
  }
  std::unique_ptr<TSurface> picture = AreaSurface(*this, Control::Picture);
  const std::string name =
      static_cast<std::size_t>(verdict) < summary.verdicts.size() ? summary.verdicts[verdict].Name() : "";
  DrawMoveDistribution(*picture, DistributionOf(BandsOf(scope), verdict), name);
}

// Scope 0 normally uses the counts made during the run; another scope is counted at its first
// painting and then found in the map. The scope must be a valid index of scopeMarkets, which
// PaintWindows checks through the summaries. The reference holds until bands_ is cleared, as
// adding to a map does not move its entries.
const MoveBands& VerdictHistoryDialog::BandsOf(int scope) {
  if (scope == 0 && shown_->allMarketsBands) return *shown_->allMarketsBands;
  auto counted = bands_.find(scope);
  if (counted == bands_.end()) counted = bands_.emplace(scope, CountMoveBands(shown_->scopeMarkets[scope])).first;
  return counted->second;
}

void DrawVerdictTable(TSurface& surface, const BacktestSummary& summary) {
  const TextMetrics metrics = surface.SelectFixedFont();
  surface.SetTextColor(kBlack);
  std::vector<std::string> lines = CompactTable(summary);
  lines.push_back("");
  lines.push_back(CompactStopLine(summary));
  lines.push_back(CompactNeuralLine(summary));
  lines.push_back(CompactForecastLine(summary));
  lines.push_back(SkillLine(summary));
  int y = 2;
  for (const std::string& line : lines) {
    surface.TextOut(4, y, line);
    y += LineHeight(metrics);
  }
}

namespace {

// The counted days of a tested market, of the horizon the history shows (its run's first).
const std::vector<VerdictDay>& DaysOf(const BacktestMarket& market) { return VerdictsAt(market, 0); }

// The band of the picture that holds `move`, for bands reaching `reach` either side of 0.
int BandOf(double move, double reach) {
  // Maps -reach..reach onto 0..25 and rounds down. With a reach of 2, a move of 0 gives 12.5 and
  // so band 12, the middle one; a move of 2 gives 25 and is clamped to 24. Moves beyond the reach
  // land in the end bands, so no day is lost. The reach must be above 0.
  return std::clamp(static_cast<int>(std::floor((move + reach) / (2 * reach) * kMoveBands)), 0, kMoveBands - 1);
}

// The place of the size of the move that 98% of `count` days do not pass, in their order by size.
std::size_t ReachPlace(std::size_t count) { return std::min(count - 1, count * 98 / 100); }

// The size of a move as an integer in the same order: the bits of a float that is not negative.
std::uint32_t SizeBits(float move) { return std::bit_cast<std::uint32_t>(std::fabs(move)); }

constexpr int kHighBits = 16;  // a size's bits are selected in two steps, the high half first

// The markets of a scope cut into `parts` runs of neighbours, one per thread, each counted on its
// own and then added up.
template <class Count>
void CountInParts(const std::vector<const BacktestMarket*>& markets, std::size_t parts, const Count& count) {
  ShareOut(parts, static_cast<unsigned>(parts), [&](std::size_t part) {
    // Neighbouring parts share their boundary, so no market is missed or counted twice: 10 markets
    // in 4 parts give 0-2, 2-5, 5-7 and 7-10, the end excluded. Callers write only to the slot of
    // their `part`, so the counting needs no lock.
    const std::size_t first = markets.size() * part / parts, last = markets.size() * (part + 1) / parts;
    for (std::size_t m = first; m < last; ++m) count(part, DaysOf(*markets[m]));
  });
}

// The size at place `place` (ReachPlace) of the moves of `markets`, as nth_element would find it
// among them all, without holding them: the high half of its bits from a count of every size's
// high half, then the low half among the sizes that share that high half.
float SizeAtPlace(const std::vector<const BacktestMarket*>& markets, std::size_t parts, std::size_t place) {
  // One table of 65536 counters per part. The memory depends on the number of parts, not on the
  // number of days.
  std::vector<std::vector<std::size_t>> highs(parts, std::vector<std::size_t>(std::size_t{1} << kHighBits));
  CountInParts(markets, parts, [&](std::size_t part, const std::vector<VerdictDay>& days) {
    std::vector<std::size_t>& high = highs[part];
    for (const VerdictDay& day : days) ++high[SizeBits(day.move) >> kHighBits];
  });
  std::uint32_t high = 0;
  std::size_t below = 0;
  // Stops at the high half that contains the place. With 3, 4 and 5 sizes in the first three
  // halves and place 5, the second is chosen (3 + 4 > 5) and `below` is 3. The place must be less
  // than the number of days, or the loop would run past the table.
  for (;; ++high) {
    std::size_t inHigh = 0;
    for (const std::vector<std::size_t>& counted : highs) inHigh += counted[high];
    if (below + inHigh > place) break;
    below += inHigh;
  }
  std::vector<std::vector<std::uint32_t>> lows(parts);
  CountInParts(markets, parts, [&](std::size_t part, const std::vector<VerdictDay>& days) {
    for (const VerdictDay& day : days)
      if (const std::uint32_t bits = SizeBits(day.move); bits >> kHighBits == high) lows[part].push_back(bits);
  });
  std::vector<std::uint32_t> same;
  for (const std::vector<std::uint32_t>& part : lows) same.insert(same.end(), part.begin(), part.end());
  // The place within the chosen group: 5 - 3 = 2 in the example above, its third smallest. The
  // order in which the parts were joined does not matter.
  const auto at = same.begin() + static_cast<std::ptrdiff_t>(place - below);
  std::nth_element(same.begin(), at, same.end());
  return std::bit_cast<float>(*at);
}

// The shares of the days per band: `counts` over `days`.
std::vector<double> SharesOf(const std::vector<std::size_t>& counts, std::size_t days) {
  std::vector<double> share(kMoveBands, 0.0);
  if (days > 0)
    for (int b = 0; b < kMoveBands; ++b) share[b] = static_cast<double>(counts[b]) / static_cast<double>(days);
  return share;
}

// A share of days as the fraction it is: `days` of `of` (0 with no day at all).
struct Share {
  std::size_t days = 0, of = 1;
  friend bool operator<(const Share& a, const Share& b) {
    // Compares a.days / a.of with b.days / b.of by cross-multiplying, in 128 bits so that large
    // counts cannot overflow. A share of 0 out of 0 is never greater than another, so it cannot
    // become the top.
    return static_cast<unsigned __int128>(a.days) * b.of < static_cast<unsigned __int128>(b.days) * a.of;
  }
  // The share as a part of `whole` pixels against `top`, rounded up to a whole pixel.
  int ScaledUp(int whole, const Share& top) const {
    if (of == 0 || days == 0) return 0;
    const unsigned __int128 above = static_cast<unsigned __int128>(whole) * days * top.of,
                            below = static_cast<unsigned __int128>(of) * top.days;
    // Adding below - 1 rounds up. For 80 pixels, a share of 1/3 and a top of 1/2, this is (160 +
    // 2) / 3 = 54; the top itself gives exactly 80. A share with even one day gets at least one
    // pixel.
    return static_cast<int>((above + below - 1) / below);
  }
};

}  // namespace

MoveDistribution DistributionOf(const std::vector<double>& verdictMoves, const std::vector<double>& allMoves) {
  MoveDistribution d;
  d.verdictDays = verdictMoves.size();
  d.allDays = allMoves.size();
  // The bands cover the moves of 98% of all days, evenly either side of 0.
  std::vector<double> sizes;
  // Works on a copy, because nth_element reorders what it searches.
  sizes.reserve(allMoves.size());
  for (const double move : allMoves) sizes.push_back(std::fabs(move));
  if (!sizes.empty()) {
    const auto at = sizes.begin() + static_cast<std::ptrdiff_t>(ReachPlace(sizes.size()));
    std::nth_element(sizes.begin(), at, sizes.end());
    // The floor of 0.01 keeps the reach above 0 when nearly all moves are 0, since BandOf divides
    // by it. With no moves at all the default reach of 1 stays.
    d.reach = std::max(*at, 0.01);
  }
  // Reads d.reach, so it may run only after the reach is settled. Both sets of moves use the reach
  // of all days, which makes their bands comparable.
  const auto counts = [&](const std::vector<double>& moves) {
    std::vector<std::size_t> counted(kMoveBands, 0);
    for (const double move : moves) ++counted[BandOf(move, d.reach)];
    return counted;
  };
  d.allCounts = counts(allMoves);
  d.verdictCounts = counts(verdictMoves);
  d.all = SharesOf(d.allCounts, d.allDays);
  d.verdict = SharesOf(d.verdictCounts, d.verdictDays);
  return d;
}

// Goes through the days first to find the reach, then again to count the bands that depend on it.
// Each part counts into its own table and the tables are added at the end, so the number of
// threads does not change the result.
MoveBands CountMoveBands(const std::vector<const BacktestMarket*>& markets, unsigned threads) {
  MoveBands bands;
  // At least one part and no more parts than markets: 8 threads with 3 markets make 3 parts.
  const std::size_t parts = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(markets.size(), 1));
  for (const BacktestMarket* market : markets) bands.days += DaysOf(*market).size();
  // ReachPlace needs at least one day, and the trimming at the end relies on row 0 having days to
  // stop at.
  if (bands.days == 0) return bands;
  bands.reach = std::max(double(SizeAtPlace(markets, parts, ReachPlace(bands.days))), 0.01);
  constexpr std::size_t kRowsCounted = 256;  // a verdict row is a byte
  std::vector<std::vector<std::size_t>> counts(parts, std::vector<std::size_t>(kRowsCounted * kMoveBands));
  CountInParts(markets, parts, [&](std::size_t part, const std::vector<VerdictDay>& days) {
    std::size_t* counted = counts[part].data();
    for (const VerdictDay& day : days) {
      const int band = BandOf(day.move, bands.reach);
      // Row 0 takes every day. A verdict value of 0 is skipped below, so no day enters that row
      // twice. A day with verdicts 3, 3 and 7 in band 12 adds one each at 12, 3 * 25 + 12 = 87 and
      // 7 * 25 + 12 = 187.
      ++counted[band];
      // A day is in the row of each of its verdicts (HasRow), once however many of them name it.
      const std::uint8_t rows[] = {day.trend, day.third, day.outlook};
      for (int v = 0; v < 3; ++v)
        if (rows[v] != 0 && std::find(rows, rows + v, rows[v]) == rows + v) ++counted[rows[v] * kMoveBands + band];
    }
  });
  bands.counts.assign(kRowsCounted * kMoveBands, 0);
  for (const std::vector<std::size_t>& part : counts)
    for (std::size_t i = 0; i < part.size(); ++i) bands.counts[i] += part[i];
  bands.rowDays.assign(kRowsCounted, 0);
  for (std::size_t row = 0; row < kRowsCounted; ++row)
    for (int b = 0; b < kMoveBands; ++b) bands.rowDays[row] += bands.counts[row * kMoveBands + b];
  // Kept up to the last row that has days: a dialog keeps the counts of every market shown.
  std::size_t rows = kRowsCounted;
  while (bands.rowDays[rows - 1] == 0) --rows;
  bands.rowDays.resize(rows);
  bands.counts.resize(rows * kMoveBands);
  return bands;
}

MoveDistribution DistributionOf(const MoveBands& bands, int row) {
  MoveDistribution d;
  d.reach = bands.reach;
  d.allDays = bands.days;
  // Rows after the last one with days were cut off, so a row past the end is a verdict without
  // days, not an error. The sign is tested before the cast, which would turn a negative row into a
  // huge one.
  const bool counted = row >= 0 && static_cast<std::size_t>(row) < bands.rowDays.size();
  d.verdictDays = counted ? bands.rowDays[row] : 0;
  const auto rowCounts = [&](std::size_t of) {
    if (of >= bands.rowDays.size()) return std::vector<std::size_t>(kMoveBands, 0);
    const auto first = bands.counts.begin() + static_cast<std::ptrdiff_t>(of * kMoveBands);
    return std::vector<std::size_t>(first, first + kMoveBands);
  };
  d.allCounts = rowCounts(0);
  // A row that is not counted is passed on as rowDays.size(), which rowCounts answers with a full
  // set of zero bands; the drawing code can then index all bands.
  d.verdictCounts = rowCounts(counted ? static_cast<std::size_t>(row) : bands.rowDays.size());
  d.all = SharesOf(d.allCounts, d.allDays);
  d.verdict = SharesOf(d.verdictCounts, d.verdictDays);
  return d;
}

MoveDistribution DistributionOf(const std::vector<const BacktestMarket*>& markets, int row) {
  return DistributionOf(CountMoveBands(markets), row);
}

void DrawMoveDistribution(TSurface& surface, const std::vector<double>& verdictMoves,
                          const std::vector<double>& allMoves, const std::string& verdict) {
  DrawMoveDistribution(surface, DistributionOf(verdictMoves, allMoves), verdict);
}

// Needs kMoveBands entries in both lists of counts, even for a verdict without days, as the
// DistributionOf functions supply them.
void DrawMoveDistribution(TSurface& surface, const MoveDistribution& d, const std::string& verdict) {
  const TextMetrics metrics = surface.SelectFixedFont();
  const int width = surface.Width(), height = surface.Height(), line = LineHeight(metrics);
  const double reach = d.reach;
  // The curves reach up to the largest share (at least 1%). The heights are worked out from the
  // counts as whole fractions: the tallest band then reaches the top exactly, and no rounding of
  // a division moves a step by a pixel.
  Share top{1, 100};
  for (int b = 0; b < kMoveBands; ++b) {
    top = std::max(top, Share{d.allCounts[b], d.allDays});
    if (d.verdictDays > 0) top = std::max(top, Share{d.verdictCounts[b], d.verdictDays});
  }
  // Leaves one text line below the plot for the axis labels and one above for the captions. With a
  // height of 200 and lines of 16, the plot runs from 180 up to 22.
  const int left = 4, right = width - 4, bottom = height - line - 4, upper = line + 6;
  // Takes fractions of a band too: between 4 and 254 a band is 10 pixels wide, and 12.5 bands give
  // 129, the zero line.
  const auto x = [&](double band) { return ToPixel(left + (right - left) * band / kMoveBands); };
  // Pixel rows count downwards, so the height is subtracted from the bottom; the top share lands
  // exactly on `upper`.
  const auto y = [&](Share share) { return bottom - share.ScaledUp(bottom - upper, top); };
  const PenSet pens(surface, {{1, kBlack}, {2, kAllDaysColor}, {2, kVerdictColor}});
  pens.Select(0);
  surface.MoveTo(left, bottom);
  surface.LineTo(right, bottom);
  surface.MoveTo(x(kMoveBands / 2.0), bottom);
  surface.LineTo(x(kMoveBands / 2.0), upper);
  const auto curve = [&](const std::vector<std::size_t>& counts, std::size_t days, std::size_t pen) {
    pens.Select(pen);
    surface.MoveTo(x(0), y({counts[0], days}));
    // Draws a staircase: the first line goes up or down to the band's height at its left edge, the
    // second runs flat to its right edge.
    for (int b = 0; b < kMoveBands; ++b) {
      surface.LineTo(x(b), y({counts[b], days}));
      surface.LineTo(x(b + 1), y({counts[b], days}));
    }
  };
  curve(d.allCounts, d.allDays, 1);
  // Drawn after the grey curve, so the verdict's curve lies on top where the two meet.
  if (d.verdictDays > 0) curve(d.verdictCounts, d.verdictDays, 2);
  surface.SetTextColor(kBlack);
  surface.TextOut(left, bottom + 2, FormatC("%+.1f%%", -reach));
  surface.TextOut(x(kMoveBands / 2.0) - metrics.tmAveCharWidth / 2, bottom + 2, "0");
  const std::string high = FormatC("%+.1f%%", reach);
  // The text is right-aligned by its length times the average character width, which is exact
  // because the font is fixed-pitch.
  surface.TextOut(right - static_cast<int>(high.size()) * metrics.tmAveCharWidth, bottom + 2, high);
  // The captions take the colours of their curves and so serve as the legend.
  surface.SetTextColor(kVerdictColor);
  surface.TextOut(left, 2, verdict + " (" + std::to_string(d.verdictDays) + " days)");
  surface.SetTextColor(kAllDaysColor);
  const std::string allText = "all days (" + std::to_string(d.allDays) + ")";
  surface.TextOut(right - static_cast<int>(allText.size()) * metrics.tmAveCharWidth, 2, allText);
}
