#include "reports/BacktestText.h"

#include <cmath>

#include "base/CNumbers.h"

namespace {

constexpr std::size_t kVerdictWidth = 30, kClaimWidth = 16, kDaysWidth = 6, kFigureWidth = 24;

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Figures(const Interval& interval, const char* format) {
  if (std::isnan(interval.value)) return "-";
  return FormatC(format, interval.value) + " [" + FormatC(format, interval.low) + ", " +
         FormatC(format, interval.high) + "]";
}

Interval Percent(const Interval& share) { return {share.value * 100.0, share.low * 100.0, share.high * 100.0}; }

}  // namespace

const char* ClaimText(Claim claim) {
  switch (claim) {
    case Claim::None:
      return "";
    case Claim::Rise:
      return "a rise";
    case Claim::Fall:
      return "a fall";
    case Claim::SmallerMove:
      return "a smaller move";
    case Claim::MiddleMove:
      return "a middle move";
    case Claim::LargerMove:
      return "a larger move";
  }
  return "";
}

std::string FindingText(const VerdictRow& row) {
  switch (row.finding) {
    case Finding::Base:
      return "";
    case Finding::Skilful:
      return FormatC("skilful (p %.4f, Holm level %.4f)", row.pValue, row.holmLevel);
    case Finding::NotShown:
      return FormatC("no skill shown (p %.4f, Holm level %.4f)", row.pValue, row.holmLevel);
    case Finding::TooFewDays:
      return "not tested: too few days";
    case Finding::NoDirection:
      return "not tested: claims no direction";
  }
  return "";
}

std::string MoveText(const Interval& interval) { return Figures(interval, "%+.2f"); }
std::string ShareText(const Interval& interval) { return Figures(Percent(interval), "%.1f%%"); }
std::string SizeText(const Interval& interval) { return Figures(interval, "%.2f"); }

std::string SummaryHeading() {
  return Padded("Verdict", kVerdictWidth) + Padded("Claims", kClaimWidth) + RightAligned("Days", kDaysWidth) + "  " +
         Padded("Mean move %", kFigureWidth) + Padded("Median move %", kFigureWidth) +
         Padded("Close rose", kFigureWidth) + Padded("Mean |move| %", kFigureWidth) + "Finding";
}

std::vector<std::string> SummaryRows(const BacktestSummary& summary) {
  std::vector<std::string> lines;
  for (const VerdictRow& row : summary.verdicts) {
    std::string line = Padded(row.Name(), kVerdictWidth) + Padded(ClaimText(row.claim), kClaimWidth) +
                       RightAligned(std::to_string(row.days), kDaysWidth) + "  " +
                       Padded(MoveText(row.meanMove), kFigureWidth) + Padded(MoveText(row.medianMove), kFigureWidth) +
                       Padded(ShareText(row.shareRising), kFigureWidth) +
                       Padded(SizeText(row.meanAbsMove), kFigureWidth) + FindingText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string StopLine(const BacktestSummary& summary) {
  const StopRow& stop = summary.stop;
  return "Trailing Stop Loss: the low of the next " + std::to_string(summary.horizon) +
         " days fell below the close minus the stop on " + std::to_string(stop.hits) + " of " +
         std::to_string(stop.days) + " days, " + ShareText(stop.share);
}

std::string NeuralLine(const BacktestSummary& summary) {
  const NeuralRow& n = summary.neural;
  return "Neural price: on " + std::to_string(n.days) +
         " days whose next close moved, the sign of neural price minus close was the move's on " +
         ShareText(n.network) + "; \"the close repeats its last move\" " + ShareText(n.repeat) + "; \"up every day\" " +
         ShareText(n.upEveryDay);
}

std::string SkillLine(const BacktestSummary& summary) {
  std::string skilful;
  for (const VerdictRow& row : summary.verdicts) {
    if (row.finding != Finding::Skilful) continue;
    if (!skilful.empty()) skilful += ", ";
    skilful += row.Name() + " (" + ClaimText(row.claim) + ")";
  }
  const std::string tested = std::to_string(summary.tested) + (summary.tested == 1 ? " verdict" : " verdicts");
  if (skilful.empty()) return "Skilful: none of the " + tested + " tested.";
  return "Skilful, of the " + tested + " tested: " + skilful + ".";
}

std::string MethodLine(int horizon) {
  return FormatC(
      "Move: the close %d days later against the day's close. Intervals: 95%%, circular block bootstrap of each "
      "market's days in stretches of %d days, %d resamples, seed %llu. Skilful: the claim holds against all days "
      "after the Holm correction over the verdicts tested (family-wise 5%%).",
      horizon, BlockLength(horizon), kBootstrapResamples, static_cast<unsigned long long>(kBootstrapSeed));
}

namespace {

constexpr std::size_t kCompactShare = 22, kCompactSize = 19;

const char* ShortFinding(Finding finding) {
  switch (finding) {
    case Finding::Base:
      return "";
    case Finding::Skilful:
      return "skilful";
    case Finding::NotShown:
      return "no skill shown";
    case Finding::TooFewDays:
      return "not tested (too few days)";
    case Finding::NoDirection:
      return "not tested (no direction)";
  }
  return "";
}

}  // namespace

std::string CompactHeading() {
  return Padded("Verdict", kVerdictWidth) + RightAligned("Days", kDaysWidth) + "  " +
         Padded("Close rose", kCompactShare) + Padded("Mean |move| %", kCompactSize) + "Finding";
}

std::vector<std::string> CompactRows(const BacktestSummary& summary) {
  std::vector<std::string> lines;
  for (const VerdictRow& row : summary.verdicts) {
    std::string line = Padded(row.Name(), kVerdictWidth) + RightAligned(std::to_string(row.days), kDaysWidth) + "  " +
                       Padded(ShareText(row.shareRising), kCompactShare) +
                       Padded(SizeText(row.meanAbsMove), kCompactSize) + ShortFinding(row.finding);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string CompactStopLine(const BacktestSummary& summary) {
  return "Stop hit within " + std::to_string(summary.horizon) + " days: " + ShareText(summary.stop.share) + " of " +
         std::to_string(summary.stop.days) + " days";
}

std::string CompactNeuralLine(const BacktestSummary& summary) {
  const NeuralRow& n = summary.neural;
  return "Next-day sign: neural price " + ShareText(n.network) + ", last move " + ShareText(n.repeat) + ", up " +
         ShareText(n.upEveryDay);
}
