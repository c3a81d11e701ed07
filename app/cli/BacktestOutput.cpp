/*
 * Turns one finished backtest run into text in three forms: a readable table, CSV lines and a JSON
 * document. Each form first filters out the refused markets and then pairs the i-th remaining
 * market with run.summaries[i], so the summaries must hold one entry per tested market in the same
 * order. The figures over all markets go through the same helpers as those of a single market. The
 * strings are returned to the caller; nothing is written to a file here.
 */
#include "app/cli/BacktestOutput.h"

#include <cmath>

#include "app/cli/JsonText.h"
#include "app/cli/RoadReports.h"
#include "base/CNumbers.h"
#include "reports/BacktestText.h"

namespace {

// The pointers lead into run.markets, so the run must stay alive and unchanged while they are in
// use. Dropping refused markets shifts the index: with A, B (refused) and C the result is A, C,
// and C belongs to summaries[1], not summaries[2].
std::vector<const BacktestMarket*> Tested(const BacktestRun& run) {
  std::vector<const BacktestMarket*> tested;
  for (const BacktestMarket& market : run.markets)
    if (market.refusal.empty()) tested.push_back(&market);
  return tested;
}

// "%.0f" gives whole digits without a decimal point or exponent, where std::to_string would add
// six decimals.
std::string DateText(float date) { return FormatC("%.0f", static_cast<double>(date)); }

// ---- Table ----

std::string ScopeTable(const std::string& title, const BacktestSummary& summary) {
  std::string text = title + "\n" + SummaryHeading() + "\n";
  for (const std::string& line : SummaryRows(summary)) text += line + "\n";
  return text + StopLine(summary) + "\n" + NeuralLine(summary) + "\n" + SkillLine(summary) + "\n\n";
}

std::string MarketTitle(const BacktestMarket& market, const BacktestSummary& summary) {
  std::string title = market.name + " (" + market.file + "): " + std::to_string(market.days.size()) + " days";
  // front() and back() are undefined on an empty vector, so a market without days gets "0 days"
  // and no date range. The range is taken from the two ends of the vector, which relies on the
  // days being in date order.
  if (!market.days.empty())
    title += " from " + DateText(market.days.front().date) + " to " + DateText(market.days.back().date);
  return title + ", " + std::to_string(summary.days) + " with the close " + std::to_string(summary.horizon) +
         " days later";
}

// ---- JSON ----

std::string Number(double value) { return std::isfinite(value) ? FormatC("%.6g", value) : "null"; }

std::string IntervalJson(const Interval& interval) {
  return "{\"value\": " + Number(interval.value) + ", \"low\": " + Number(interval.low) +
         ", \"high\": " + Number(interval.high) + "}";
}

std::string VerdictJson(const VerdictRow& row) {
  // Only these two findings carry a p-value and a Holm level. For other findings both are written
  // as null, whatever the row's fields hold.
  const bool tested = row.finding == Finding::Skilful || row.finding == Finding::NotShown;
  std::string json = "{\"verdict\": " + JsonString(row.Name());
  // An absent claim is a bare null without quotes, so a reader can tell it from a claim's text.
  json += ", \"claim\": " + (row.claim == Claim::None ? std::string("null") : JsonString(ClaimText(row.claim)));
  json += ", \"days\": " + std::to_string(row.days);
  json += ", \"mean_move_pct\": " + IntervalJson(row.meanMove);
  json += ", \"median_move_pct\": " + IntervalJson(row.medianMove);
  json += ", \"share_rising\": " + IntervalJson(row.shareRising);
  json += ", \"mean_abs_move_pct\": " + IntervalJson(row.meanAbsMove);
  json += ", \"tested\": " + std::string(tested ? "true" : "false");
  json += ", \"p_value\": " + (tested ? Number(row.pValue) : std::string("null"));
  json += ", \"holm_level\": " + (tested ? Number(row.holmLevel) : std::string("null"));
  json += ", \"skilful\": " + std::string(row.finding == Finding::Skilful ? "true" : "false");
  return json + ", \"finding\": " + JsonString(FindingText(row)) + "}";
}

// One array holds rows of different shapes: the verdict rows first, then the stop row, then the
// neural row. A reader tells them apart by "verdict". The indent is the depth at which the caller
// places the array.
std::string SummaryJson(const BacktestSummary& summary, const char* indent) {
  std::string json = "[";
  // The separator goes before a row, since JSON allows no comma after the last one. At the first
  // row json is just "[", of size 1, so only a line break is added; later rows get a comma too.
  const auto add = [&](const std::string& row) {
    json += (json.size() > 1 ? ",\n" : "\n") + std::string(indent) + row;
  };
  for (const VerdictRow& row : summary.verdicts) add(VerdictJson(row));
  add("{\"verdict\": \"Trailing Stop Loss\", \"days\": " + std::to_string(summary.stop.days) + ", \"hits\": " +
      std::to_string(summary.stop.hits) + ", \"share_hit\": " + IntervalJson(summary.stop.share) + "}");
  add("{\"verdict\": \"Neural price\", \"days\": " + std::to_string(summary.neural.days) + ", \"share_right\": " +
      IntervalJson(summary.neural.network) + ", \"close_repeats_last_move\": " + IntervalJson(summary.neural.repeat) +
      ", \"up_every_day\": " + IntervalJson(summary.neural.upEveryDay) + "}");
  return json + "]";
}

std::string DayJson(const BacktestDay& day) {
  // Prices in the file's unit: a thirty-second divided by 32 is exact in a float.
  const auto price = [](float thirtySeconds) { return JsonFloat(thirtySeconds / 32.0f); };
  // close_after depends on hasHorizon, so a day without a later close gives null instead of
  // whatever closeAfter holds. Prices are divided on the way out: a stored 3216 becomes 100.5.
  return "{\"date\": " + DateText(day.date) + ", \"basic_report\": " + BasicReportJson(day.report) +
         ", \"neural_price\": " + price(day.neuralPrice) + ", \"close\": " + price(day.close) +
         ", \"close_after\": " + (day.hasHorizon ? price(day.closeAfter) : std::string("null")) + "}";
}

std::string MarketJson(const BacktestMarket& market, const BacktestSummary& summary) {
  std::string json = "    {\"name\": " + JsonString(market.name) + ",\n     \"days\": [";
  for (std::size_t i = 0; i < market.days.size(); ++i)
    json += (i == 0 ? "\n      " : ",\n      ") + DayJson(market.days[i]);
  // Without days the list closes at once as []; otherwise the bracket goes on a line of its own
  // below the last day.
  json += market.days.empty() ? "]" : "\n     ]";
  return json + ",\n     \"summary\": " + SummaryJson(summary, "      ") + "}";
}

// ---- CSV ----

std::string CsvField(const std::string& text) {
  // Plain text passes unchanged; a comma, a quote or a line break would split or garble the
  // record, so such text is quoted.
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside a quoted field is doubled: say "x" becomes "say ""x""".
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The figure name is the one text not passed through CsvField, so it must contain no comma, quote
// or line break; the callers pass fixed names. A number that is not finite leaves its field empty,
// which keeps the line at nine columns.
std::string CsvLine(const std::string& market, const std::string& verdict, const std::string& claim, std::size_t days,
                    const char* figure, const Interval& interval, const std::string& finding) {
  return CsvField(market) + "," + CsvField(verdict) + "," + CsvField(claim) + "," + std::to_string(days) + "," +
         figure + "," + (std::isfinite(interval.value) ? Number(interval.value) : "") + "," +
         (std::isfinite(interval.low) ? Number(interval.low) : "") + "," +
         (std::isfinite(interval.high) ? Number(interval.high) : "") + "," + CsvField(finding) + "\n";
}

// Each verdict row spreads over four lines that repeat its claim, days and finding, so a line can
// be read alone. Two verdicts give 2 * 4 + 1 stop line + 3 neural lines = 12 lines.
std::string SummaryCsv(const std::string& market, const BacktestSummary& summary) {
  std::string csv;
  for (const VerdictRow& row : summary.verdicts) {
    const std::string claim = ClaimText(row.claim), finding = FindingText(row);
    csv += CsvLine(market, row.Name(), claim, row.days, "mean_move_pct", row.meanMove, finding);
    csv += CsvLine(market, row.Name(), claim, row.days, "median_move_pct", row.medianMove, finding);
    csv += CsvLine(market, row.Name(), claim, row.days, "share_rising", row.shareRising, finding);
    csv += CsvLine(market, row.Name(), claim, row.days, "mean_abs_move_pct", row.meanAbsMove, finding);
  }
  // The stop and neural lines have no claim or finding; the empty strings hold those columns open.
  csv += CsvLine(market, "Trailing Stop Loss", "", summary.stop.days, "share_hit", summary.stop.share, "");
  const NeuralRow& n = summary.neural;
  csv += CsvLine(market, "Neural price", "", n.days, "share_right", n.network, "");
  csv += CsvLine(market, "Neural price", "", n.days, "close_repeats_last_move", n.repeat, "");
  csv += CsvLine(market, "Neural price", "", n.days, "up_every_day", n.upEveryDay, "");
  return csv;
}

}  // namespace

std::string BacktestTable(const BacktestRun& run) {
  const std::vector<const BacktestMarket*> tested = Tested(run);
  std::string text;
  for (std::size_t i = 0; i < tested.size(); ++i)
    text += ScopeTable(MarketTitle(*tested[i], run.summaries[i]), run.summaries[i]);
  // The section over all markets needs at least two tested markets here, while the CSV and JSON
  // forms carry the overall figures at any count.
  if (tested.size() > 1)
    text += ScopeTable("All " + std::to_string(tested.size()) + " markets: " + std::to_string(run.overall.days) +
                           " days with the close " + std::to_string(run.horizon) + " days later",
                       run.overall);
  if (tested.empty()) text += "No market was tested.\n\n";
  return text + MethodLine(run.horizon) + "\n";
}

std::string BacktestCsv(const BacktestRun& run) {
  // These names must stay in the order in which CsvLine writes its fields.
  std::string csv = "market,verdict,claim,days,figure,value,low,high,finding\n";
  const std::vector<const BacktestMarket*> tested = Tested(run);
  for (std::size_t i = 0; i < tested.size(); ++i) csv += SummaryCsv(tested[i]->name, run.summaries[i]);
  // The overall lines use "all" in the market column and follow the lines of the markets.
  return csv + SummaryCsv("all", run.overall);
}

std::string BacktestJson(const BacktestRun& run) {
  const std::vector<const BacktestMarket*> tested = Tested(run);
  std::string json = "{\n  \"markets\": [";
  for (std::size_t i = 0; i < tested.size(); ++i)
    json += (i == 0 ? "\n" : ",\n") + MarketJson(*tested[i], run.summaries[i]);
  // With no tested market the list becomes [] and the overall summary still follows, so the
  // document keeps both keys.
  json += tested.empty() ? "],\n" : "\n  ],\n";
  return json + "  \"summary\": " + SummaryJson(run.overall, "    ") + "\n}\n";
}
