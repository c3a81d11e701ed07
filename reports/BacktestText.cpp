/*
 * Puts the figures of a judged run into words and table lines, in a wide form and a compact one,
 * without judging anything again. A summary's figures become cells through one shared formatter,
 * so a missing value or interval looks the same wherever it is shown. The wide table relies on
 * fixed column widths shared by its heading and its rows, while the compact table measures its
 * cells first and pads them afterwards. Wording for forecast tests and findings comes from small
 * helpers that look at the p value or the finding. The functions keep no state and can be called
 * in any order.
 */
#include "reports/BacktestText.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/CNumbers.h"

namespace {

// SummaryHeading and SummaryRows both pad to these widths, so a change here moves both together. A
// move such as "+0.12 [-0.05, +0.30]" takes 20 of the 24 places of a figure. A longer cell is not
// cut but pushes the rest of its line to the right.
constexpr std::size_t kVerdictWidth = 30, kClaimWidth = 16, kDaysWidth = 6, kFigureWidth = 24, kMedianWidth = 10;

// Width is counted in bytes. The comparison comes before the subtraction because both are
// unsigned: a text longer than the width would otherwise ask for a huge number of blanks.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The format is applied to each of the three numbers, so it must take exactly one double. Only the
// low bound is tested for a missing interval, so a caller without one has to set it to
// not-a-number.
std::string Figures(const Interval& interval, const char* format) {
  if (std::isnan(interval.value)) return "-";
  if (std::isnan(interval.low)) return FormatC(format, interval.value);
  return FormatC(format, interval.value) + " [" + FormatC(format, interval.low) + ", " +
         FormatC(format, interval.high) + "]";
}

// Not-a-number stays so when multiplied, so Figures still recognises a missing value or bound
// after scaling. The factor must be positive, or the bounds would change places.
Interval Scaled(const Interval& i, double by) { return {i.value * by, i.low * by, i.high * by}; }

// These three findings are the ones that come with p values and a block length; the other rows
// hold only the defaults for them.
bool Tested(const VerdictRow& row) {
  return row.finding == Finding::Skilful || row.finding == Finding::Borderline || row.finding == Finding::NotShown;
}

// Meaningful only for a row that Tested accepts; FindingText calls it for just those findings.
std::string AdjustedText(const VerdictRow& row) {
  return FormatC("p %.4f alone, adjusted %.4f [%.4f, %.4f], block %d", row.pValue, row.adjustedP, row.adjustedLow,
                 row.adjustedHigh, row.blockLength);
}

// The last column may be empty, as the finding is for the base row, and the padding before it
// would otherwise trail off the line.
std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// How a forecast compares with a rule, in the words its test supports: better or worse only
// when the test says so at 5%, else "no better than".
const char* Comparison(const ForecastTest& test, bool lowerIsBetter) {
  // Without days the p value says nothing, so this is settled before p is looked at.
  if (test.days == 0) return "not compared with";
  // The two truth values are compared so that one line serves measures where low is good and where
  // high is good. With a mean of -0.3, p of 0.01 and lowerIsBetter true, both sides are true and
  // the answer is "better than"; a mean of +0.3 gives "worse than". A p of exactly 5% does not
  // count as a difference.
  if (test.p < kFamilyLevel) return (test.mean < 0) == lowerIsBetter ? "better than" : "worse than";
  return "no better than";
}

// Keeps the order of the summary's rows and returns an empty text when no row has the finding,
// which SkillLine uses to choose its wording. A row "General Trend:" with value "Up" and the claim
// of a rise reads "General Trend: Up (a rise)".
std::string Names(const BacktestSummary& summary, Finding finding) {
  std::string names;
  for (const VerdictRow& row : summary.verdicts) {
    if (row.finding != finding) continue;
    if (!names.empty()) names += ", ";
    names += row.Name() + " (" + ClaimText(row.claim) + ")";
  }
  return names;
}

}  // namespace

// Returns string literals, so callers may keep the pointer and need not free it. The base row's
// claim gives an empty text, which leaves its cell blank.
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

// The default also catches the base and the untested findings, for which "no skill shown" would
// mislead. Callers that may hold such a row sort it out first, as FindingText and ShortFinding do.
const char* FindingWord(Finding finding) {
  switch (finding) {
    case Finding::Skilful:
      return "skilful";
    case Finding::Borderline:
      return "borderline";
    default:
      return "no skill shown";
  }
}

std::string FindingText(const VerdictRow& row) {
  switch (row.finding) {
    case Finding::Base:
      return "";
    case Finding::Skilful:
    case Finding::Borderline:
    case Finding::NotShown:
      return std::string(FindingWord(row.finding)) + " (" + AdjustedText(row) + ")";
    case Finding::TooFewDays:
      return "not tested: too few days, or stretches, with it or without it";
    case Finding::NoDirection:
      return "not tested: claims no direction";
  }
  return "";
}

std::string MoveText(const Interval& interval) { return Figures(interval, "%+.2f"); }
// Shares are stored from 0 to 1: 0.512 becomes 51.2 and prints as "51.2%". The sign is part of the
// format, so the bounds carry it too.
std::string ShareText(const Interval& interval) { return Figures(Scaled(interval, 100.0), "%.1f%%"); }
std::string SizeText(const Interval& interval) { return Figures(interval, "%.2f"); }

// The unit follows the claim. A difference of 0.034 prints as "+3.4", in percentage points, for a
// direction, but as "+0.034", in units of volatility, for a size.
std::string DifferenceText(const VerdictRow& row) {
  if (row.claim == Claim::None) return "";
  if (ClaimsDirection(row.claim)) return Figures(Scaled(row.difference, 100.0), "%+.1f");
  return Figures(row.difference, "%+.3f");
}

std::string SummaryHeading() {
  return Padded("Verdict", kVerdictWidth) + Padded("Claims", kClaimWidth) + RightAligned("Days", kDaysWidth) + "  " +
         Padded("Mean move %", kFigureWidth) + Padded("Median %", kMedianWidth) + Padded("Close rose", kFigureWidth) +
         Padded("Mean |move| %", kFigureWidth) + Padded("Size in vol", kFigureWidth) +
         Padded("Against all days", kFigureWidth + 4) + "Finding";
}

// Cells must stand in the order and widths of SummaryHeading, including the two blanks after the
// right-aligned days and the four extra places of the difference; a column changed in one has to
// be changed in the other.
std::vector<std::string> SummaryRows(const BacktestSummary& summary) {
  std::vector<std::string> lines;
  for (const VerdictRow& row : summary.verdicts)
    lines.push_back(Trimmed(
        Padded(row.Name(), kVerdictWidth) + Padded(ClaimText(row.claim), kClaimWidth) +
        RightAligned(std::to_string(row.days), kDaysWidth) + "  " + Padded(MoveText(row.meanMove), kFigureWidth) +
        Padded(MoveText(row.medianMove), kMedianWidth) + Padded(ShareText(row.shareRising), kFigureWidth) +
        Padded(SizeText(row.meanAbsMove), kFigureWidth) + Padded(SizeText(row.meanSize), kFigureWidth) +
        Padded(DifferenceText(row), kFigureWidth + 4) + FindingText(row)));
  return lines;
}

// The hits are set against the stop's own count of days, not the summary's.
std::string StopLine(const BacktestSummary& summary) {
  const StopRow& stop = summary.stop;
  return "Trailing Stop Loss: the low of the next " + DaysText(summary.horizon) +
         " fell below the close minus the stop on " + std::to_string(stop.hits) + " of " + std::to_string(stop.days) +
         " days, " + ShareText(stop.share);
}

// All three shares are over the same days, those whose next close moved, so they can be compared
// with each other directly.
std::string NeuralLine(const BacktestSummary& summary) {
  const NeuralRow& n = summary.neural;
  return "Neural price: on " + std::to_string(n.days) +
         " days whose next close moved, the sign of neural price minus close was the move's on " +
         ShareText(n.network) + "; \"the close repeats its last move\" " + ShareText(n.repeat) + "; \"up every day\" " +
         ShareText(n.upEveryDay);
}

std::string ForecastLine(const BacktestSummary& summary) {
  const NeuralRow& n = summary.neural;
  // The arguments alternate between a phrase and its p value and must keep the order of the
  // placeholders. The sign test against "up every day" is on misses, so there too lower is better.
  // The test against chance is worded from its p value alone and has no "worse than".
  return FormatC(
      "Neural price as a forecast of the next day's move: by its squared error %s \"no change\" (Diebold-Mariano, "
      "p %.4f) and %s \"the close repeats its last move\" (p %.4f); its sign %s chance (Pesaran-Timmermann, p %.4f) "
      "and %s \"up every day\" (p %.4f)",
      Comparison(n.errorAgainstNoChange, true), n.errorAgainstNoChange.p, Comparison(n.errorAgainstRepeat, true),
      n.errorAgainstRepeat.p, n.signAgainstChance.p < kFamilyLevel ? "better than" : "no better than",
      n.signAgainstChance.p, Comparison(n.signAgainstUp, true), n.signAgainstUp.p);
}

// With nothing skilful among twelve claims it reads "Skilful: none of the 12 claims tested."; the
// borderline sentence appears only when there is such a row.
std::string SkillLine(const BacktestSummary& summary) {
  const std::string skilful = Names(summary, Finding::Skilful), borderline = Names(summary, Finding::Borderline);
  const std::string tested = std::to_string(summary.tested) + (summary.tested == 1 ? " claim" : " claims");
  std::string line = skilful.empty() ? "Skilful: none of the " + tested + " tested."
                                     : "Skilful, of the " + tested + " tested: " + skilful + ".";
  if (!borderline.empty()) line += " Borderline: " + borderline + ".";
  return line;
}

std::string DaysText(int days) { return std::to_string(days) + (days == 1 ? " day" : " days"); }

// The first place is checked before the last, so a single horizon gets no separator. For 1, 5 and
// 20 the separators are nothing, ", " and " and "; for two horizons just " and ".
std::string HorizonsText(const std::vector<int>& horizons) {
  std::string text;
  for (std::size_t h = 0; h < horizons.size(); ++h)
    text += (h == 0 ? "" : h + 1 == horizons.size() ? " and " : ", ") + std::to_string(horizons[h]);
  return text;
}

std::vector<std::string> FamilyLines(const BacktestFamily& family) {
  std::vector<std::string> lines;
  const std::vector<int>& horizons = family.options.horizons;
  const std::string over =
      horizons.size() > 1 ? " at the horizons of " + HorizonsText(horizons) + " days" : std::string();
  // The seed is cast because the type behind a 64-bit integer differs between platforms, while the
  // placeholder wants unsigned long long.
  lines.push_back(
      FormatC("Family: %zu claims tested as one family over the whole run%s (Romano-Wolf stepdown, "
              "family-wise 5%%), %d resamples of %zu calendar days, seed %llu.",
              family.size, over.c_str(), family.options.resamples, family.calendarDays,
              static_cast<unsigned long long>(family.options.seed)));
  // Zero stands for "no length seen yet". The shortest needs its own check for that, since a plain
  // minimum would stay at zero: lengths 23, 9 and 31 give 9 and 31.
  int shortest = 0, longest = 0;
  const auto scan = [&](const BacktestSummary& s) {
    for (const VerdictRow& row : s.verdicts)
      if (row.blockLength > 0) {
        shortest = shortest == 0 ? row.blockLength : std::min(shortest, row.blockLength);
        longest = std::max(longest, row.blockLength);
      }
  };
  for (const HorizonSummaries& at : family.horizons) {
    for (const BacktestSummary& s : at.markets) scan(s);
    // With one market the overall summary is that market itself, so scanning it again would add
    // nothing.
    if (at.markets.size() > 1) scan(at.overall);
  }
  std::string block = FormatC("Block length: %d calendar days", family.block);
  // A given length is shown beside the one the data would have chosen; zero in the options means
  // the data chose.
  if (family.options.block > 0)
    block += FormatC(", as given (the claims' own lengths, Politis-White, give %d)", family.automaticBlock);
  else
    block += ", the largest of the claims' own lengths (Politis-White with the Patton-Politis-White correction)";
  if (longest > 0) block += FormatC("; own lengths from %d to %d days, each beside its finding", shortest, longest);
  lines.push_back(block + ".");
  for (const Sensitivity& s : family.sensitivity) {
    // The floor of 1 guards the integer division against a block length of zero. A run at 23 days
    // judged again at 46 shows "2x".
    std::string line = FormatC("Sensitivity at %d days (%dx): ", s.block, s.block / std::max(family.block, 1));
    if (s.changes.empty()) {
      line += "no finding changes.";
    } else {
      for (std::size_t i = 0; i < s.changes.size(); ++i) line += (i ? "; " : "") + s.changes[i];
      line += ".";
    }
    lines.push_back(line);
  }
  return lines;
}

std::string MethodLine(const BacktestFamily& family) {
  // The count of resamples behind the intervals is capped by the run's own: 10000 resamples give
  // 2000 here, 500 give 500. The temporary horizon text lives until the whole call is done, so its
  // pointer stays valid.
  return FormatC(
      "Move: the close %s days later against the day's close; its size in units of the market's trailing "
      "volatility (the root mean square of the %d daily log moves up to the day). Intervals: 95%%, from the first "
      "%d resamples of the circular block bootstrap of the run's calendar in blocks of %d days, every market on the "
      "same dates. Skilful: the claim holds against all days (within each market, over several) after the "
      "Romano-Wolf stepdown over the whole family on statistics studentized in every resample, with the 95%% "
      "Monte-Carlo interval of its adjusted p value below 5%%; borderline: that interval holds 5%%.",
      HorizonsText(family.options.horizons).c_str(), kVolatilityMoves,
      std::min(family.options.resamples, kIntervalResamples), family.block);
}

namespace {

// Unlike FindingText, this gives only the adjusted p value, and none at all when no skill was
// shown, to keep the last column narrow.
std::string ShortFinding(const VerdictRow& row) {
  switch (row.finding) {
    case Finding::Base:
      return "";
    case Finding::Skilful:
    case Finding::Borderline:
      return FormatC("%s (p %.4f)", FindingWord(row.finding), row.adjustedP);
    case Finding::NotShown:
      return FindingWord(row.finding);
    case Finding::TooFewDays:
      return "not tested (too few days)";
    case Finding::NoDirection:
      return "not tested (no direction)";
  }
  return "";
}

}  // namespace

std::vector<std::string> CompactTable(const BacktestSummary& summary) {
  // Verdict, days, close rose, size in units of volatility, block, finding: each column as wide
  // as its widest cell, the days and blocks aligned right, two blanks between columns.
  constexpr std::size_t kColumns = 6;
  // The heading is the first row of cells, so it counts towards the widths and is padded like the
  // others.
  std::vector<std::array<std::string, kColumns>> cells = {
      {"Verdict", "Days", "Close rose", "Size in vol", "Block", "Finding"}};
  for (const VerdictRow& row : summary.verdicts)
    cells.push_back({row.Name(), std::to_string(row.days), ShareText(row.shareRising), SizeText(row.meanSize),
                     Tested(row) ? std::to_string(row.blockLength) : "", ShortFinding(row)});
  // Must start at zero, because the loop below only ever raises a width.
  std::array<std::size_t, kColumns> widths{};
  for (const auto& row : cells)
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  std::vector<std::string> lines;
  for (const auto& row : cells) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      // Columns 1 and 4 are the days and the block; these indices have to follow if the columns
      // are reordered.
      line += c == 1 || c == 4 ? RightAligned(row[c], widths[c]) : Padded(row[c], widths[c]);
    }
    lines.push_back(Trimmed(line));
  }
  return lines;
}

std::string CompactStopLine(const BacktestSummary& summary) {
  return "Stop hit within " + DaysText(summary.horizon) + ": " + ShareText(summary.stop.share) + " of " +
         std::to_string(summary.stop.days) + " days";
}

std::string CompactNeuralLine(const BacktestSummary& summary) {
  const NeuralRow& n = summary.neural;
  return "Next-day sign: neural price " + ShareText(n.network) + ", last move " + ShareText(n.repeat) + ", up " +
         ShareText(n.upEveryDay);
}

std::string CompactForecastLine(const BacktestSummary& summary) {
  const NeuralRow& n = summary.neural;
  // The leading std::string makes the joins work, as two plain character pointers cannot be added.
  // The comparisons are those of ForecastLine, so the two forms should be changed together.
  return std::string("Neural price's error ") + Comparison(n.errorAgainstNoChange, true) + " \"no change\", " +
         Comparison(n.errorAgainstRepeat, true) + " \"last move\"; sign " +
         (n.signAgainstChance.p < kFamilyLevel ? "beats" : "no better than") + " chance, " +
         Comparison(n.signAgainstUp, true) + " \"up\"";
}

std::string CompactFamilyLine(const BacktestFamily& family) {
  std::string line = FormatC("Family: %zu claims, %d resamples, seed %llu. Block: %d days (%s). ", family.size,
                             family.options.resamples, static_cast<unsigned long long>(family.options.seed),
                             family.block, family.options.block > 0 ? "as given" : "the largest own length");
  // Changes are summed over the block lengths, so a finding that changes at two lengths counts
  // twice.
  std::size_t changes = 0;
  for (const Sensitivity& s : family.sensitivity) changes += s.changes.size();
  // Without a sensitivity run the list is empty, and taking its front or back would be undefined.
  // Only the first and last lengths are named, which fits a list of two.
  if (!family.sensitivity.empty())
    line += changes == 0 ? FormatC("At %d and %d days no finding changes. ", family.sensitivity.front().block,
                                   family.sensitivity.back().block)
                         : FormatC("At %d and %d days %zu findings change. ", family.sensitivity.front().block,
                                   family.sensitivity.back().block, changes);
  return line +
         "Skilful: the Monte-Carlo interval of the adjusted p value (Romano-Wolf stepdown over the family) lies "
         "below 5%; borderline: it holds 5%. Sizes in units of trailing volatility; pooled differences within "
         "markets.";
}
