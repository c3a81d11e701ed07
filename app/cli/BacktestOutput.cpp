/*
 * Turns a judged backtest run into its three outputs: the readable table, the CSV of summary
 * figures and the JSON document. Each picks the markets that were not refused, in run order, and
 * uses a market's place in that list as its index into the summaries of every horizon, so the
 * family must have been judged on the same list. Table and CSV are built whole as one string,
 * while the JSON goes out in pieces through a callback that can stop it. Day rows come from the
 * markets themselves or from a source the run supplies.
 */
#include "app/cli/BacktestOutput.h"

#include <cmath>

#include "app/cli/JsonText.h"
#include "app/cli/RoadReports.h"
#include "base/CNumbers.h"
#include "reports/BacktestText.h"

namespace {

// The result points into `run.markets`, so the run must outlive it unchanged. BacktestCommand
// builds the list it gives JudgeRun with the same test in the same order; changing one alone would
// put summaries under the wrong market.
std::vector<const BacktestMarket*> Tested(const BacktestRun& run) {
  std::vector<const BacktestMarket*> tested;
  for (const BacktestMarket& market : run.markets)
    if (market.refusal.empty()) tested.push_back(&market);
  return tested;
}

// Writes no fraction or exponent: 991231.0f gives 991231, which the JSON takes unquoted as a
// number.
std::string DateText(float date) { return FormatC("%.0f", static_cast<double>(date)); }

// ---- Table ----

std::string ScopeTable(const std::string& title, const BacktestSummary& summary) {
  // The block ends with an empty line, which keeps it apart from the next one.
  std::string text = title + "\n" + SummaryHeading() + "\n";
  for (const std::string& line : SummaryRows(summary)) text += line + "\n";
  return text + StopLine(summary) + "\n" + NeuralLine(summary) + "\n" + ForecastLine(summary) + "\n" +
         SkillLine(summary) + "\n\n";
}

// The retrained networks of a walk-forward, and the time their training took; `gap` the longest
// horizon.
std::string WalkForwardLine(const BacktestMarket& market, int gap) {
  // front() and back() below need at least one network. With exactly one, it is reported as both
  // the first and the last.
  if (market.networks.empty()) return "";
  const WalkForwardNetwork &first = market.networks.front(), &last = market.networks.back();
  return FormatC(
      "Walk-forward: %zu networks retrained on an expanding window, the first on %zu samples from %s to %s, "
      "the last on %zu; every judged day at least %d accepted days after its network's last target; "
      "retraining took %.1f s.",
      market.networks.size(), first.samples, DateText(first.trainedFrom).c_str(), DateText(first.lastTarget).c_str(),
      last.samples, gap, market.retrainSeconds);
}

std::string MarketTitle(const BacktestMarket& market, const BacktestSummary& summary, int gap) {
  // Counts walkedDays rather than days.size(): when the rows were set aside for the JSON, `days`
  // is already empty here.
  std::string title = market.name + " (" + market.file + "): " + std::to_string(market.walkedDays) + " days";
  if (market.walkedDays > 0) title += " from " + DateText(market.firstDate) + " to " + DateText(market.lastDate);
  title += ", " + std::to_string(summary.days) + " with the close " + DaysText(summary.horizon) + " later";
  return market.networks.empty() ? title : title + "\n" + WalkForwardLine(market, gap);
}

// ---- JSON ----

std::string Number(double value) { return std::isfinite(value) ? FormatC("%.6g", value) : "null"; }

// Each of the three becomes null on its own when it is not finite, so a value can stand beside
// null bounds.
std::string IntervalJson(const Interval& interval) {
  return "{\"value\": " + Number(interval.value) + ", \"low\": " + Number(interval.low) +
         ", \"high\": " + Number(interval.high) + "}";
}

std::string VerdictJson(const VerdictRow& row) {
  // For any finding but these three the p values and the block length are null. "tested" is what
  // tells an untested claim from one tested and not shown, since "skilful" and "borderline" are
  // false for both.
  const bool tested =
      row.finding == Finding::Skilful || row.finding == Finding::Borderline || row.finding == Finding::NotShown;
  const auto ifTested = [&](double value) { return tested ? Number(value) : std::string("null"); };
  std::string json = "{\"verdict\": " + JsonString(row.Name());
  json += ", \"claim\": " + (row.claim == Claim::None ? std::string("null") : JsonString(ClaimText(row.claim)));
  json += ", \"days\": " + std::to_string(row.days);
  json += ", \"mean_move_pct\": " + IntervalJson(row.meanMove);
  // The median goes out as a bare number without its bounds; the CSV has columns for them.
  json += ", \"median_move_pct\": " + Number(row.medianMove.value);
  json += ", \"share_rising\": " + IntervalJson(row.shareRising);
  json += ", \"mean_abs_move_pct\": " + IntervalJson(row.meanAbsMove);
  json += ", \"mean_size_in_volatility\": " + IntervalJson(row.meanSize);
  // A verdict without a claim keeps the key with null here, while the CSV leaves that line out.
  json += ", \"difference_from_all_days\": " + (row.claim == Claim::None ? "null" : IntervalJson(row.difference));
  json += ", \"tested\": " + std::string(tested ? "true" : "false");
  json += ", \"p_value\": " + ifTested(row.pValue);
  json += ", \"adjusted_p\": " + ifTested(row.adjustedP);
  json += ", \"adjusted_p_low\": " + ifTested(row.adjustedLow);
  json += ", \"adjusted_p_high\": " + ifTested(row.adjustedHigh);
  json += ", \"block_length\": " + (tested ? std::to_string(row.blockLength) : std::string("null"));
  json += ", \"skilful\": " + std::string(row.finding == Finding::Skilful ? "true" : "false");
  json += ", \"borderline\": " + std::string(row.finding == Finding::Borderline ? "true" : "false");
  return json + ", \"finding\": " + JsonString(FindingText(row)) + "}";
}

std::string TestJson(const ForecastTest& test) {
  return "{\"days\": " + std::to_string(test.days) + ", \"mean\": " + Number(test.mean) +
         ", \"statistic\": " + Number(test.statistic) + ", \"p\": " + Number(test.p) + "}";
}

std::string SummaryJson(const BacktestSummary& summary, const char* indent) {
  std::string json = "[";
  // The text is just "[" until the first row is added, so a size of 1 means no comma is due; later
  // rows get one in front.
  const auto add = [&](const std::string& row) {
    json += (json.size() > 1 ? ",\n" : "\n") + std::string(indent) + row;
  };
  for (const VerdictRow& row : summary.verdicts) add(VerdictJson(row));
  // This row and the neural one are added even when there are no verdicts, so the array is never
  // empty. Their keys differ from a verdict's, and a reader tells them apart by "verdict".
  add("{\"verdict\": \"Trailing Stop Loss\", \"days\": " + std::to_string(summary.stop.days) + ", \"hits\": " +
      std::to_string(summary.stop.hits) + ", \"share_hit\": " + IntervalJson(summary.stop.share) + "}");
  const NeuralRow& n = summary.neural;
  add("{\"verdict\": \"Neural price\", \"days\": " + std::to_string(n.days) +
      ", \"share_right\": " + IntervalJson(n.network) + ", \"close_repeats_last_move\": " + IntervalJson(n.repeat) +
      ", \"up_every_day\": " + IntervalJson(n.upEveryDay) + ", \"squared_error_against_no_change\": " +
      TestJson(n.errorAgainstNoChange) + ", \"squared_error_against_last_move\": " + TestJson(n.errorAgainstRepeat) +
      ", \"sign_against_chance\": " + TestJson(n.signAgainstChance) +
      ", \"sign_against_up_every_day\": " + TestJson(n.signAgainstUp) + "}");
  return json + "]";
}

std::string FamilyJson(const BacktestFamily& family) {
  std::string json =
      "{\"size\": " + std::to_string(family.size) + ", \"resamples\": " + std::to_string(family.options.resamples) +
      ", \"seed\": " + std::to_string(family.options.seed) +
      ", \"calendar_days\": " + std::to_string(family.calendarDays) + ", \"block\": " + std::to_string(family.block) +
      ", \"automatic_block\": " + std::to_string(family.automaticBlock) + ", \"horizons\": [";
  // Lists the horizons as the options gave them, while the summaries are taken from
  // `family.horizons`.
  for (std::size_t h = 0; h < family.options.horizons.size(); ++h)
    json += (h ? ", " : "") + std::to_string(family.options.horizons[h]);
  json += "], \"sensitivity\": [";
  for (std::size_t i = 0; i < family.sensitivity.size(); ++i) {
    const Sensitivity& s = family.sensitivity[i];
    json += std::string(i ? ", " : "") + "{\"block\": " + std::to_string(s.block) + ", \"changes\": [";
    for (std::size_t c = 0; c < s.changes.size(); ++c) json += (c ? ", " : "") + JsonString(s.changes[c]);
    json += "]}";
  }
  return json + "]}";
}

// Prices are held in thirty-seconds, so a close of 3216 goes out as 100.5.
std::string DayJson(const BacktestDay& day) {
  // Prices in the file's unit: a thirty-second divided by 32 is exact in a float.
  const auto price = [](float thirtySeconds) { return JsonFloat(thirtySeconds / 32.0f); };
  // When the file ends within the horizon the outcome is not whole; closeAfter is then not read
  // and null is written.
  const auto after = [&](const HorizonOutcome& ahead) {
    return ahead.whole ? price(ahead.closeAfter) : std::string("null");
  };
  std::string json = "{\"date\": " + DateText(day.date) + ", \"basic_report\": " + BasicReportJson(day.report) +
                     ", \"neural_price\": " + price(day.neuralPrice) + ", \"close\": " + price(day.close) +
                     ", \"close_after\": " + (day.ahead.empty() ? std::string("null") : after(day.ahead.front()));
  // With one horizon "closes_after" would only repeat "close_after". With several it lists them
  // all, the first included, and a null holds the place of one that is not whole, so positions
  // keep matching the horizons.
  if (day.ahead.size() <= 1) return json + "}";
  json += ", \"closes_after\": [";
  for (std::size_t h = 0; h < day.ahead.size(); ++h) json += (h ? ", " : "") + after(day.ahead[h]);
  return json + "]}";
}

// The summaries of the horizons after the first, as "other_horizons", each the summary that
// `summaryOf` picks; empty with one horizon.
template <class SummaryOf>
std::string OtherHorizonsJson(const BacktestFamily& family, const SummaryOf& summaryOf, const std::string& indent) {
  if (family.horizons.size() <= 1) return "";
  // The leading comma lets callers append the result straight after a "summary" value; the empty
  // string for one horizon leaves no stray comma.
  std::string json = ",\n" + indent + "\"other_horizons\": [";
  // Starts at 1 because the first horizon is already the plain "summary": for 1, 5 and 20 in that
  // order, the array holds 5 and 20.
  for (std::size_t h = 1; h < family.horizons.size(); ++h)
    json += (h > 1 ? ", " : "") + std::string("{\"horizon\": ") + std::to_string(family.horizons[h].horizon) +
            ", \"summary\": " + SummaryJson(summaryOf(family.horizons[h]), (indent + "  ").c_str()) + "}";
  return json + "]";
}

// ---- The JSON document, in the order it is written ----

std::string DocumentOpening() { return "{\n  \"markets\": ["; }

// A market's object up to its "days" array; `first` among the tested markets.
std::string MarketOpening(const BacktestMarket& market, bool first) {
  // The separator goes in front of an object, as a market being closed does not know whether
  // another follows.
  return std::string(first ? "\n" : ",\n") + "    {\"name\": " + JsonString(market.name) + ",\n     \"days\": ";
}

// A market's object after its "days" array; `place` among the tested markets.
std::string MarketClosing(const BacktestMarket& market, const BacktestFamily& family, std::size_t place) {
  // `place` must count tested markets only; an index into `run.markets` would be too high after a
  // refused file.
  const BacktestSummary& summary = family.horizons.front().markets[place];
  std::string json;
  // Without retrained networks the key is absent rather than null.
  if (!market.networks.empty()) {
    json += ",\n     \"walk_forward\": {\"retrain_seconds\": " + Number(market.retrainSeconds) + ", \"networks\": [";
    for (std::size_t i = 0; i < market.networks.size(); ++i) {
      const WalkForwardNetwork& n = market.networks[i];
      json += std::string(i ? ", " : "") + "{\"samples\": " + std::to_string(n.samples) +
              ", \"trained_from\": " + DateText(n.trainedFrom) + ", \"last_target\": " + DateText(n.lastTarget) +
              ", \"first_judged\": " + DateText(n.firstJudged) + ", \"last_judged\": " + DateText(n.lastJudged) + "}";
    }
    json += "]}";
  }
  return json + ",\n     \"summary\": " + SummaryJson(summary, "      ") +
         OtherHorizonsJson(
             family, [place](const HorizonSummaries& at) -> const BacktestSummary& { return at.markets[place]; },
             "     ") +
         "}";
}

// The document after the last market's object.
std::string DocumentClosing(const BacktestFamily& family, bool anyTested) {
  // With no market tested, the array begun by DocumentOpening closes on the same line as []. The
  // overall summary is written even then, so the family needs at least one horizon.
  return std::string(anyTested ? "\n  ],\n" : "],\n") +
         "  \"summary\": " + SummaryJson(family.horizons.front().overall, "    ") +
         OtherHorizonsJson(
             family, [](const HorizonSummaries& at) -> const BacktestSummary& { return at.overall; }, "  ") +
         ",\n  \"family\": " + FamilyJson(family) + "\n}\n";
}

// ---- CSV ----

std::string CsvField(const std::string& text) {
  // A comma, quote or line break would break up the field, so such text is wrapped in quotes and
  // its own quotes are doubled: a,"b" becomes "a,""b""".
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvLine(const std::string& market, int horizon, const std::string& verdict, const std::string& claim,
                    std::size_t days, const char* figure, const Interval& interval, const std::string& finding) {
  // `horizon` is an early parameter but the last column; the order here must match the heading in
  // BacktestCsv. A number that is not finite leaves its column empty, and is checked first because
  // Number would write null. `figure` is not quoted, so it must be a plain name.
  return CsvField(market) + "," + CsvField(verdict) + "," + CsvField(claim) + "," + std::to_string(days) + "," +
         figure + "," + (std::isfinite(interval.value) ? Number(interval.value) : "") + "," +
         (std::isfinite(interval.low) ? Number(interval.low) : "") + "," +
         (std::isfinite(interval.high) ? Number(interval.high) : "") + "," + CsvField(finding) + "," +
         std::to_string(horizon) + "\n";
}

std::string SummaryCsv(const std::string& market, const BacktestSummary& summary) {
  std::string csv;
  for (const VerdictRow& row : summary.verdicts) {
    // Both texts belong to the whole verdict and are repeated on each of its lines, so a line can
    // be read alone.
    const std::string claim = ClaimText(row.claim), finding = FindingText(row);
    csv += CsvLine(market, summary.horizon, row.Name(), claim, row.days, "mean_move_pct", row.meanMove, finding);
    csv += CsvLine(market, summary.horizon, row.Name(), claim, row.days, "median_move_pct", row.medianMove, finding);
    csv +=
        CsvLine(market, summary.horizon, row.Name(), claim, row.days, "mean_size_in_volatility", row.meanSize, finding);
    // A verdict without a claim gives five lines, one with a claim six.
    if (row.claim != Claim::None)
      csv += CsvLine(market, summary.horizon, row.Name(), claim, row.days, "difference_from_all_days", row.difference,
                     finding);
    csv += CsvLine(market, summary.horizon, row.Name(), claim, row.days, "share_rising", row.shareRising, finding);
    csv += CsvLine(market, summary.horizon, row.Name(), claim, row.days, "mean_abs_move_pct", row.meanAbsMove, finding);
  }
  // The stop and the neural price leave claim and finding empty. The neural price's forecast tests
  // are not in the CSV.
  csv += CsvLine(market, summary.horizon, "Trailing Stop Loss", "", summary.stop.days, "share_hit", summary.stop.share,
                 "");
  const NeuralRow& n = summary.neural;
  csv += CsvLine(market, summary.horizon, "Neural price", "", n.days, "share_right", n.network, "");
  csv += CsvLine(market, summary.horizon, "Neural price", "", n.days, "close_repeats_last_move", n.repeat, "");
  csv += CsvLine(market, summary.horizon, "Neural price", "", n.days, "up_every_day", n.upEveryDay, "");
  return csv;
}

}  // namespace

// DayRowsSpool calls this when a market's walk ends, WriteBacktestJson when the run has no row
// source, so the indentation must fit between MarketOpening and MarketClosing both ways. A market
// without days gives [].
std::string DayRowsJson(const BacktestMarket& market) {
  std::string json = "[";
  for (std::size_t i = 0; i < market.days.size(); ++i)
    json += (i == 0 ? "\n      " : ",\n      ") + DayJson(market.days[i]);
  return json + (market.days.empty() ? "]" : "\n     ]");
}

std::string BacktestTable(const BacktestRun& run) {
  const std::vector<const BacktestMarket*> tested = Tested(run);
  const BacktestFamily& family = run.family;
  // One gap serves the blocks of all horizons, as a market's networks are shared by them.
  const int gap = LongestHorizon(run.horizons);
  std::string text;
  // Keeps a market's horizons together, whereas the CSV goes through the markets once per horizon.
  for (std::size_t i = 0; i < tested.size(); ++i)
    for (const HorizonSummaries& at : family.horizons)
      text += ScopeTable(MarketTitle(*tested[i], at.markets[i], gap), at.markets[i]);
  // With a single market the pooled block is left out of the table; the CSV and the JSON keep
  // theirs.
  if (tested.size() > 1)
    for (const HorizonSummaries& at : family.horizons)
      text += ScopeTable("All " + std::to_string(tested.size()) + " markets: " + std::to_string(at.overall.days) +
                             " days with the close " + DaysText(at.horizon) +
                             " later (differences taken within each market)",
                         at.overall);
  if (tested.empty()) text += "No market was tested.\n\n";
  for (const std::string& line : FamilyLines(family)) text += line + "\n";
  return text + MethodLine(family) + "\n";
}

std::string BacktestCsv(const BacktestRun& run) {
  std::string csv = "market,verdict,claim,days,figure,value,low,high,finding,horizon\n";
  const std::vector<const BacktestMarket*> tested = Tested(run);
  for (const HorizonSummaries& at : run.family.horizons)
    for (std::size_t i = 0; i < tested.size(); ++i) csv += SummaryCsv(tested[i]->name, at.markets[i]);
  // The pooled lines follow all market lines, under the market name "all", even when only one
  // market or none was tested.
  for (const HorizonSummaries& at : run.family.horizons) csv += SummaryCsv("all", at.overall);
  return csv;
}

// Returns false as soon as a piece is refused or a market's rows cannot be fetched. What went out
// by then is an unfinished document, so the caller must commit only after true, as WriteJson does.
bool WriteBacktestJson(const BacktestRun& run, const BacktestJsonPut& put) {
  const std::vector<const BacktestMarket*> tested = Tested(run);
  if (!put(DocumentOpening())) return false;
  for (std::size_t i = 0; i < tested.size(); ++i) {
    const BacktestMarket& market = *tested[i];
    if (!put(MarketOpening(market, i == 0))) return false;
    // `dayRows` goes by the place among all the run's markets, not among the tested ones: if the
    // first of two files was refused, the second has i = 0 but place 1. The subtraction works only
    // because `tested` points into `run.markets` itself. The spool has emptied `days`, so writing
    // them directly would then give [].
    const bool rows = run.dayRows ? run.dayRows(static_cast<std::size_t>(&market - run.markets.data()), put)
                                  : put(DayRowsJson(market));
    if (!rows || !put(MarketClosing(market, run.family, i))) return false;
  }
  return put(DocumentClosing(run.family, !tested.empty()));
}
