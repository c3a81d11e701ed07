/*
 * Renders an analysis run as a JSON document or as a readable summary, reading the road's state
 * without changing it. Both forms walk the analysis list, the file list and the road's outputs in
 * step and pair them by position alone, so the three must keep the same order. Helpers turn one
 * market, the messages or the correlation list into text, and the two public functions join the
 * pieces.
 */
#include "app/cli/RoadOutput.h"

#include <algorithm>

#include "app/cli/JsonText.h"
#include "base/CNumbers.h"

namespace {

// Writes all kMatrixRows rows, not just those DataRows counts, so the array has the same shape for
// every market; the "rows" field beside it carries the count.
std::string MatrixJson(const AnalData& record) {
  std::string json = "[";
  for (int row = 0; row < kMatrixRows; ++row) {
    json += row == 0 ? "\n        [" : ",\n        [";
    for (int column = 0; column < kMatrixCols; ++column) {
      if (column > 0) json += ", ";
      json += JsonFloat(record.Market_Info[row][column]);
    }
    json += ']';
  }
  return json + "]";
}

std::string MarketJson(const AnalData& record, const FileList* node, const MarketOutput& output) {
  std::string json = "    {\"name\": " + JsonString(record.name);
  json += ", \"file\": " + (node != nullptr ? JsonString(node->FileName) : std::string("null"));
  json += ", \"rows\": " + std::to_string(DataRows(record));
  json += ",\n     \"matrix\": " + MatrixJson(record);
  // The report is already JSON text and goes in without quoting, so it must be one complete value,
  // null included.
  json += ",\n     \"basic_report\": " + output.basicReportJson + "}";
  return json;
}

// Each message as {"text": ..., "file": ...}: the file of a problem, null where none is concerned.
std::string MessagesJson(const AnalysisRoad& road) {
  std::string json = "[";
  bool first = true;
  for (const RoadMessage& told : road.Told()) {
    if (!first) json += ", ";
    json += "{\"text\": " + JsonString(told.text) +
            ", \"file\": " + (told.file.empty() ? std::string("null") : JsonString(told.file)) + "}";
    first = false;
  }
  return json + "]";
}

std::string CorrelationsJson(const ProgramState& state) {
  std::string json = "[";
  for (const CorelData* line = state.HeadLine; line != nullptr; line = line->next) {
    json += line == state.HeadLine ? "\n    " : ",\n    ";
    json += "{\"member1\": " + JsonString(line->member1) + ", \"member2\": " + JsonString(line->member2) +
            ", \"arr\": " + JsonFloat(line->percent) + "}";
  }
  // The line break before the bracket comes only after entries, so an empty list is written as [].
  return json + (state.HeadLine != nullptr ? "\n  ]" : "]");
}

// A price or a value in thirty-seconds, in the file's unit.
std::string Price(float thirtySeconds) { return FormatC("%.4f", static_cast<double>(thirtySeconds) / 32.0); }
// Unlike Price, this does not scale: the value is printed as it is stored.
std::string Percent(float value) { return FormatC("%.2f", static_cast<double>(value)); }

std::string MarketSummary(const AnalData& record, const FileList* node, const MarketOutput& output) {
  const int rows = DataRows(record);
  std::string text = record.name;
  if (node != nullptr) text += " (" + node->FileName + ")";
  text += ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
  // This return must stay ahead of the lookup of the last day: with no rows, rows - 1 would index
  // before the matrix.
  if (rows == 0) return text + ", no accepted line\n" + output.basicReportText;
  const float* last = record.Market_Info[rows - 1];
  text += ", last day " + FormatC("%.0f", static_cast<double>(last[col::date])) + "\n";
  text += "  close " + Price(last[col::close]);
  // The last day has index rows - 1, so it reaches kFirstIndicatorRow only when rows is greater
  // than that constant. Up to there only the close is printed, since the indicator columns are not
  // filled for that day.
  if (rows <= kFirstIndicatorRow) return text + "  (no indicator rows)\n" + output.basicReportText;
  text += "  ma4 " + Price(last[col::ma4]) + "  ma9 " + Price(last[col::ma9]) + "  ma18 " + Price(last[col::ma18]) +
          "  momentum " + Price(last[col::momentum]) + "\n";
  text += "  adx " + Percent(last[col::adx]) + "  rsi " + Percent(last[col::rsi]) + "  k_pct " +
          Percent(last[col::k_pct]) + "  pct_r " + Percent(last[col::pct_r]) + "\n";
  return text + output.basicReportText;
}

std::string CorrelationSummary(const ProgramState& state) {
  if (state.HeadLine == nullptr) return "";
  // The longest name of either column sets the width of both, so a first pass over the list is
  // needed before any line is written.
  std::size_t width = 0;
  for (const CorelData* line = state.HeadLine; line != nullptr; line = line->next)
    width = std::max({width, line->member1.size(), line->member2.size()});
  std::string text = "Correlations (percent, 100 x r squared):\n";
  for (const CorelData* line = state.HeadLine; line != nullptr; line = line->next) {
    std::string pair = "  " + line->member1.str();
    // The subtraction cannot wrap below zero, because width is at least the size of every name.
    // With width 5, a name of 3 characters gets 4 spaces and fills 7 columns.
    pair.append(width + 2 - line->member1.size(), ' ');
    pair += line->member2.str();
    pair.append(width + 2 - line->member2.size(), ' ');
    text += pair;
    AppendFixed(text, static_cast<double>(line->percent), 2, 6);
    text += "\n";
  }
  return text;
}

}  // namespace

std::string RoadJson(const AnalysisRoad& road) {
  const ProgramState& state = road.State();
  std::string json = "{\n  \"messages\": " + MessagesJson(road) + ",\n  \"markets\": [";
  const FileList* node = state.Head;
  std::size_t index = 0;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next, ++index) {
    json += index == 0 ? "\n" : ",\n";
    // A record beyond the end of the outputs gets a default MarketOutput, so the market is still
    // listed.
    const MarketOutput output = index < road.Outputs().size() ? road.Outputs()[index] : MarketOutput{};
    json += MarketJson(*record, node, output);
    // The file list may end first; the remaining markets then have a null file.
    if (node != nullptr) node = node->next;
  }
  json += state.HeadFile != nullptr ? "\n  ],\n" : "],\n";
  json += "  \"correlations\": " + CorrelationsJson(state) + "\n}\n";
  return json;
}

std::string RoadSummary(const AnalysisRoad& road) {
  const ProgramState& state = road.State();
  std::string text;
  const FileList* node = state.Head;
  std::size_t index = 0;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next, ++index) {
    const MarketOutput output = index < road.Outputs().size() ? road.Outputs()[index] : MarketOutput{};
    text += MarketSummary(*record, node, output);
    if (node != nullptr) node = node->next;
  }
  if (state.HeadFile == nullptr) text += "No market was loaded.\n";
  return text + CorrelationSummary(state);
}
