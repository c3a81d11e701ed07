/*
 * Builds a table with one row per record of the analysis list and gives it out as CSV or as an
 * interactive view. Rows, market names and file names are filled together, so one row index fits
 * all three. The headings, the row builder and the numeric flags share one order of 17 columns and
 * must change together. The view's handlers pass the picked market to the dialogs through
 * MarketName in the program state.
 */
#include "reports/MarketOverview.h"

#include "base/CNumbers.h"
#include "base/CalendarDate.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "platform/Platform.h"
#include "reports/BasicReport.h"
#include "reports/BasicReportDialog.h"
#include "reports/GraphLookup.h"
#include "reports/MarketGraphDialog.h"

namespace {

// The matrix keeps prices in thirty-seconds, so 3210 becomes 100.3125.
std::string Price(float thirtySeconds) { return FormatC("%.4f", static_cast<double>(thirtySeconds) / 32.0); }
std::string Value(float value) { return FormatC("%.2f", static_cast<double>(value)); }

std::vector<std::string> RowOf(const ReportLimits& limits, AnalData& record, bool netsRun, int currentYear) {
  const int rows = DataRows(record);
  // A record without data rows reads row 0 instead of index -1.
  const float* last = record.Market_Info[rows > 0 ? rows - 1 : 0];
  std::vector<std::string> row = {record.name,
                                  CalendarDate(last[col::date], currentYear),
                                  Price(last[col::close]),
                                  Price(last[col::ma4]),
                                  Price(last[col::ma9]),
                                  Price(last[col::ma18]),
                                  Value(last[col::rsi]),
                                  Value(last[col::adx]),
                                  Value(last[col::k_pct]),
                                  Value(last[col::pct_r])};
  std::string note;
  if (netsRun) {
    const BasicReport report = ReportOnRecord(limits, record);
    // Several refusals are joined with single spaces into the one Note cell.
    for (const std::string& refusal : report.refusals) note += (note.empty() ? "" : " ") + refusal;
    const bool told = report.refusals.empty();
    // The neural price is shown only if nothing was refused; the other five cells take whatever
    // the report holds.
    row.insert(row.end(), {report.trend, report.thirdLabel, report.third, report.outlook, report.stopLoss,
                           told ? Price(last[col::neural_price]) : std::string()});
  } else {
    // Six empty cells stand in for the verdict, so that the note still falls in the last column.
    row.resize(row.size() + 6);
  }
  row.push_back(note);
  return row;
}

// Quotes a field only when it holds a comma, a quote or a line feed, and doubles the quotes
// inside: a "b", c becomes "a ""b"", c".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  // An empty field still gets its comma, so blank verdict cells do not shift the columns after
  // them.
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "," : "") + CsvField(fields[i]);
  return line + "\n";
}

// What a heading's tool tip explains, by heading.
std::vector<std::string> HeadingTips(const std::vector<std::string>& headings) {
  static const std::pair<const char*, const char*> kTips[] = {
      {"ADX",
       "ADX here is signed, from \u2212100 to 100: (PDI \u2212 NDI) / (PDI + NDI) \u00D7 100 over 18 days. Above 0 "
       "the upward movement leads, below 0 the downward."},
      {"State or Strength",
       "Market State when the trend is sideways, Overall Strength when it is up or down, as the basic report "
       "says it; Grade is its value."},
  };
  // Tips match the headings by index. A heading whose text equals no entry keeps an empty tip, so
  // renaming a heading means renaming its entry too.
  std::vector<std::string> tips(headings.size());
  for (std::size_t c = 0; c < headings.size(); ++c)
    for (const auto& [heading, tip] : kTips)
      if (headings[c] == heading) tips[c] = tip;
  return tips;
}

// The selected market file whose records carry `name`: the first, as the reports find them.
std::string FileOfMarket(const ProgramState& state, const std::string& name) {
  for (const FileList* file = state.Head; file != nullptr; file = file->next)
    if (MarketOfFile(file->FileName) == name) return file->FileName;
  // With no match the name itself stands in, which keeps the file list as long as the rows.
  return name;
}

}  // namespace

MarketOverview MakeMarketOverview(const ProgramState& state, bool netsRun, int currentYear) {
  MarketOverview overview;
  overview.headings = {"Market", "Last Date", "Close",     "MA4",          "MA9",   "MA18",
                       "RSI",    "ADX",       "%K",        "%R",           "Trend", "State or Strength",
                       "Grade",  "Outlook",   "Stop Loss", "Neural Price", "Note"};
  const ReportLimits& limits = state.limits;
  for (AnalData* record = state.HeadFile; record != nullptr; record = record->next) {
    overview.rows.push_back(RowOf(limits, *record, netsRun, currentYear));
    overview.markets.push_back(record->name);
    overview.files.push_back(FileOfMarket(state, record->name));
  }
  return overview;
}

std::string MarketOverviewCsv(const MarketOverview& overview) {
  std::string csv = CsvLine(overview.headings);
  for (const auto& row : overview.rows) csv += CsvLine(row);
  return csv;
}

void ShowMarketOverview(TWindow& owner, bool netsRun, const std::function<void(const std::string& file)>& openChart) {
  Platform& platform = owner.GetPlatform();
  const MarketOverview overview = MakeMarketOverview(owner.State(), netsRun, platform.Today().year);
  TableView view;
  view.caption = "Market Overview";
  view.headings = overview.headings;
  view.headingTips = HeadingTips(overview.headings);
  view.rows = overview.rows;
  view.numeric = {false, false, true,  true,  true,  true, true, true, true,
                  true,  false, false, false, false, true, true, false};
  view.sortable = view.filterable = true;
  view.note = netsRun ? "Double click a market for its graph, Enter for its basic report."
                      : "Double click a market for its graph. The verdicts follow Run Neural Nets.";
  // The handlers hold references to this function's locals and to openChart, so they may run only
  // until ShowTable returns. Each uses its row as an index into the overview, so it must be the
  // position in the unsorted, unfiltered table.
  view.onDoubleClick = [&](int row) {
    ProgramState& state = owner.State();
    // The graph dialog reads MarketName and the flags when it sets up and paints, so both must be
    // in place before it runs.
    state.MarketName = overview.markets[row];
    for (unsigned& flag : state.checkBoxData) flag = 0;  // the graph opens with no series ticked
    MarketGraphDialog graph(&owner);
    platform.ExecDialog(graph);
    BlankName(state.MarketName);
  };
  if (netsRun) {
    view.onEnter = [&](int row) {
      owner.State().MarketName = overview.markets[row];
      BasicReportDialog report(&owner);  // blanks MarketName when it is done
      platform.ExecDialog(report);
    };
  }
  // The chart gets the selected file's name, not the market name the two dialogs use.
  if (openChart) view.onChart = [&](int row) { openChart(overview.files[row]); };
  view.saveSuggestion = "overview.csv";
  view.onSave = [&](const std::string& file) {
    // An empty result means the file was replaced. The CSV is made from the overview as built, so
    // it stays in list order with every market, however the view is sorted or filtered.
    if (const std::optional<Problem> problem = ReplaceFile(file, MarketOverviewCsv(overview), SyncPolicy::Synced))
      owner.ShowRefusal(ProblemText(*problem));
    else
      owner.ShowInformation("Wrote " + file + ".");
  };
  platform.ShowTable(&owner, view);
}
