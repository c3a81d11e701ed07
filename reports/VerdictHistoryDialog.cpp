#include "reports/VerdictHistoryDialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "reports/BacktestText.h"
#include "reports/Drawing.h"

namespace {

using Control = VerdictHistoryControl;

constexpr int kBands = 25;
constexpr Color kAllDaysColor{150, 150, 150};
constexpr Color kVerdictColor{0, 0, 160};

// A configured directory as a path: relative ones are taken from the base directory.
std::string Directory(const ProgramState& state, const std::string& path) { return DirectoryOf(state.Base_Path, path); }

std::unique_ptr<TSurface> AreaSurface(TDialog& dialog, Control id) {
  std::unique_ptr<TSurface> surface = dialog.GetSurface(id);
  if (!surface) surface = std::make_unique<TNullSurface>();
  return surface;
}

int LineHeight(const TextMetrics& metrics) { return metrics.tmHeight + metrics.tmExternalLeading; }

}  // namespace

std::vector<std::string> VerdictHistoryFiles(const ProgramState& state) {
  std::vector<std::string> files;
  for (const FileList* node = state.Head; node != nullptr; node = node->next) files.push_back(node->FileName);
  if (!files.empty()) return files;
  namespace fs = std::filesystem;
  const std::string data = Directory(state, state.paths.dataDir);
  const std::string nets = Directory(state, state.paths.netsDir);
  std::error_code ec;
  for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (fs::is_regular_file(nets + "/" + name.substr(0, name.find('.')) + ".NET", typeError)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

VerdictHistory MakeVerdictHistory(const ProgramState& state, const std::vector<std::string>& files,
                                  const BacktestProgress& progress, bool walkForward) {
  VerdictHistory history;
  BacktestOptions options;
  options.limits = state.limits;
  options.walkForward = walkForward;
  options.keepDays = false;  // the dialog shows the statistics and the moves, not the days' rows
  history.horizon = options.horizons.front();
  const auto walking = [&](double done) { return !progress || progress(done * 0.9); };
  history.markets = WalkMarkets(Directory(state, state.paths.dataDir), Directory(state, state.paths.netsDir), files,
                                options, walking);
  std::vector<const BacktestMarket*> tested;
  for (const BacktestMarket& market : history.markets)
    if (market.refusal.empty() && !market.stopped) tested.push_back(&market);
  if (tested.empty()) return history;
  if (progress && !progress(0.9)) return history;
  FamilyOptions family;
  family.horizons = {history.horizon};
  JudgeHistory(history, tested, family);
  return history;
}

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
}

void ShowVerdictHistory(TWindow& owner) {
  const ProgramState& state = owner.State();
  const std::vector<std::string> files = VerdictHistoryFiles(state);
  if (files.empty()) {
    owner.ShowRefusal("No market file with a neural net was found.");
    return;
  }
  VerdictHistory history;
  bool cancelled = false;
  owner.GetPlatform().RunWithProgress(&owner, "Testing the verdicts of every day...",
                                      [&](const std::function<bool(double)>& progress) {
                                        history = MakeVerdictHistory(state, files, [&](double done) {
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

VerdictHistoryDialog::VerdictHistoryDialog(TWindow* parent, const VerdictHistory& history)
    : TDialog(parent, VerdictHistoryTemplate()),
      shown_(&history),
      scopes_(this, Control::Scopes),
      verdicts_(this, Control::Verdicts),
      method_(this, Control::Method) {
  Respond(Control::WalkForward, Notify::Clicked, &VerdictHistoryDialog::RunWalkForward);
}

void VerdictHistoryDialog::SetupWindow() { ShowHistory(); }

void VerdictHistoryDialog::ShowHistory() {
  const VerdictHistory& history = *shown_;
  scopes_.SetItems(history.scopes);
  scopes_.SetSelIndex(0);
  std::vector<std::string> verdicts;
  if (!history.summaries.empty())
    for (const VerdictRow& row : history.summaries[0].verdicts) verdicts.push_back(row.Name());
  verdicts_.SetItems(verdicts);
  verdicts_.SetSelIndex(verdicts.size() > 1 ? 1 : 0);
  const bool walked = !history.markets.empty() && !history.markets.front().networks.empty();
  method_.SetText(std::string(walked ? "Walk-forward: networks retrained every 250 days, a gap of the horizon "
                                       "before each judged day. "
                                     : "") +
                  CompactFamilyLine(history.family));
}

void VerdictHistoryDialog::RunWalkForward() {
  const std::vector<std::string> files = VerdictHistoryFiles(State());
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
  walked_ = std::move(walked);
  shown_ = &walked_;
  distributions_.clear();
  ShowHistory();
}

void VerdictHistoryDialog::PaintWindows() {
  const int scope = std::max(scopes_.GetSelIndex(), 0);
  const int verdict = std::max(verdicts_.GetSelIndex(), 0);
  if (static_cast<std::size_t>(scope) >= shown_->summaries.size()) return;
  const BacktestSummary& summary = shown_->summaries[scope];
  {
    std::unique_ptr<TSurface> table = AreaSurface(*this, Control::Table);
    DrawVerdictTable(*table, summary);
  }
  std::unique_ptr<TSurface> picture = AreaSurface(*this, Control::Picture);
  const auto& markets = shown_->scopeMarkets[scope];
  const std::string name =
      static_cast<std::size_t>(verdict) < summary.verdicts.size() ? summary.verdicts[verdict].Name() : "";
  // Over many markets the moves are millions: the picture of a scope and verdict is made once.
  const std::pair<int, int> key{scope, verdict};
  auto made = distributions_.find(key);
  if (made == distributions_.end()) made = distributions_.emplace(key, DistributionOf(markets, verdict)).first;
  DrawMoveDistribution(*picture, made->second, name);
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

MoveDistribution DistributionOf(const std::vector<double>& verdictMoves, const std::vector<double>& allMoves) {
  MoveDistribution d;
  d.verdictDays = verdictMoves.size();
  d.allDays = allMoves.size();
  // The bands cover the moves of 98% of all days, evenly either side of 0.
  std::vector<double> sizes;
  sizes.reserve(allMoves.size());
  for (const double move : allMoves) sizes.push_back(std::fabs(move));
  if (!sizes.empty()) {
    const auto at = sizes.begin() + static_cast<std::ptrdiff_t>(std::min(sizes.size() - 1, sizes.size() * 98 / 100));
    std::nth_element(sizes.begin(), at, sizes.end());
    d.reach = std::max(*at, 0.01);
  }
  const auto shares = [&](const std::vector<double>& moves) {
    std::vector<double> share(kBands, 0.0);
    for (const double move : moves) {
      const int band =
          std::clamp(static_cast<int>(std::floor((move + d.reach) / (2 * d.reach) * kBands)), 0, kBands - 1);
      share[band] += 1.0 / static_cast<double>(moves.size());
    }
    return share;
  };
  d.all = shares(allMoves);
  d.verdict = shares(verdictMoves);
  return d;
}

MoveDistribution DistributionOf(const std::vector<const BacktestMarket*>& markets, int row) {
  // As VerdictMoves gives the moves, in the same order, without holding millions of them twice.
  const auto in = [row](const VerdictDay& d) {
    return row == 0 || d.trend == row || d.third == row || d.outlook == row;
  };
  MoveDistribution d;
  std::vector<float> sizes;
  std::size_t days = 0;
  for (const BacktestMarket* market : markets) days += VerdictsAt(*market, 0).size();
  sizes.reserve(days);
  for (const BacktestMarket* market : markets)
    for (const VerdictDay& day : VerdictsAt(*market, 0)) {
      sizes.push_back(std::fabs(day.move));
      d.verdictDays += in(day) ? 1 : 0;
    }
  d.allDays = sizes.size();
  if (!sizes.empty()) {
    const auto at = sizes.begin() + static_cast<std::ptrdiff_t>(std::min(sizes.size() - 1, sizes.size() * 98 / 100));
    std::nth_element(sizes.begin(), at, sizes.end());
    d.reach = std::max(double(*at), 0.01);
  }
  sizes = {};
  d.all.assign(kBands, 0.0);
  d.verdict.assign(kBands, 0.0);
  for (const BacktestMarket* market : markets)
    for (const VerdictDay& day : VerdictsAt(*market, 0)) {
      const double move = day.move;
      const int band =
          std::clamp(static_cast<int>(std::floor((move + d.reach) / (2 * d.reach) * kBands)), 0, kBands - 1);
      d.all[band] += 1.0 / static_cast<double>(d.allDays);
      if (in(day)) d.verdict[band] += 1.0 / static_cast<double>(d.verdictDays);
    }
  return d;
}

void DrawMoveDistribution(TSurface& surface, const std::vector<double>& verdictMoves,
                          const std::vector<double>& allMoves, const std::string& verdict) {
  DrawMoveDistribution(surface, DistributionOf(verdictMoves, allMoves), verdict);
}

void DrawMoveDistribution(TSurface& surface, const MoveDistribution& d, const std::string& verdict) {
  const TextMetrics metrics = surface.SelectFixedFont();
  const int width = surface.Width(), height = surface.Height(), line = LineHeight(metrics);
  const double reach = d.reach;
  const std::vector<double>&all = d.all, &mine = d.verdict;
  double top = 0.01;
  for (int b = 0; b < kBands; ++b) top = std::max({top, all[b], d.verdictDays == 0 ? 0.0 : mine[b]});
  const int left = 4, right = width - 4, bottom = height - line - 4, upper = line + 6;
  const auto x = [&](double band) { return ToPixel(left + (right - left) * band / kBands); };
  const auto y = [&](double share) { return ToPixel(bottom - (bottom - upper) * share / top); };
  const PenSet pens(surface, {{1, kBlack}, {2, kAllDaysColor}, {2, kVerdictColor}});
  pens.Select(0);
  surface.MoveTo(left, bottom);
  surface.LineTo(right, bottom);
  surface.MoveTo(x(kBands / 2.0), bottom);
  surface.LineTo(x(kBands / 2.0), upper);
  const auto curve = [&](const std::vector<double>& share, std::size_t pen) {
    pens.Select(pen);
    surface.MoveTo(x(0), y(share[0]));
    for (int b = 0; b < kBands; ++b) {
      surface.LineTo(x(b), y(share[b]));
      surface.LineTo(x(b + 1), y(share[b]));
    }
  };
  curve(all, 1);
  if (d.verdictDays > 0) curve(mine, 2);
  surface.SetTextColor(kBlack);
  surface.TextOut(left, bottom + 2, FormatC("%+.1f%%", -reach));
  surface.TextOut(x(kBands / 2.0) - metrics.tmAveCharWidth / 2, bottom + 2, "0");
  const std::string high = FormatC("%+.1f%%", reach);
  surface.TextOut(right - static_cast<int>(high.size()) * metrics.tmAveCharWidth, bottom + 2, high);
  surface.SetTextColor(kVerdictColor);
  surface.TextOut(left, 2, verdict + " (" + std::to_string(d.verdictDays) + " days)");
  surface.SetTextColor(kAllDaysColor);
  const std::string allText = "all days (" + std::to_string(d.allDays) + ")";
  surface.TextOut(right - static_cast<int>(allText.size()) * metrics.tmAveCharWidth, 2, allText);
}
