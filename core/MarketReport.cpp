/*
 * Builds the texts of the report on one market, in two parts that share no data. MakeMarketReport
 * walks the analysis list of the program state, so that list has to stay in place during the call.
 * The network's figures take two calls: MarketNetworkQuestion copies names and paths out of the
 * state, then JudgeMarketNetwork works from that copy and the files alone. A step that has not
 * run, a refusal or an unreadable file becomes a line of text in a section, so the caller lays out
 * every outcome the same way.
 */
#include "core/MarketReport.h"

#include <filesystem>
#include <optional>

#include "analysis/NetStore.h"
#include "analysis/NetTraining.h"
#include "analysis/TrainingRange.h"
#include "base/CNumbers.h"
#include "base/CalendarDate.h"
#include "base/ProgramState.h"
#include "reports/BasicReport.h"

namespace {

// Takes a price counted in thirty-seconds: 3216 gives "100.5000".
std::string Price(float thirtySeconds) { return FormatC("%.4f", static_cast<double>(thirtySeconds) / 32.0); }
std::string Value(float value) { return FormatC("%.2f", static_cast<double>(value)); }

// "CORN.DAT" gives "CORN". Without a "." the find returns npos and substr keeps the whole name.
std::string MarketOf(const std::string& file) { return file.substr(0, file.find('.')); }

// A configured directory as a path that holds whatever the current directory is: another thread
// may change it meanwhile (the loader enters the data directory). Empty is the base directory.
std::string Anchored(const std::string& base, const std::string& directory) {
  // With the base "/orvant", "NETS" becomes "/orvant/NETS", while "/data" stays as it is. Under an
  // empty base a relative directory comes back unchanged.
  if (directory.empty()) return base;
  if (directory.front() == '/' || base.empty()) return directory;
  return base.back() == '/' ? base + directory : base + "/" + directory;
}

// An empty directory gives the bare file name; adding the slash regardless would point at the
// root.
std::string Join(const std::string& directory, const std::string& file) {
  if (directory.empty()) return file;
  return directory.back() == '/' ? directory + file : directory + "/" + file;
}

// The record of `file`: the first analysis record of its name.
const AnalData* RecordOf(const ProgramState& state, const std::string& file) {
  // Records are matched by the name before the first ".", so two files that differ only after it
  // find the same record.
  const std::string name = MarketOf(file);
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next)
    if (record->name == name) return record;
  return nullptr;
}

ReportSection BasicReportSection(const ProgramState& state, const SessionFacts& facts, const std::string& file) {
  ReportSection section{"Basic Report", {}, {}};
  if (!facts.netsRun) {
    section.lines.push_back("Run Neural Nets has not run yet: the basic report follows it.");
    return section;
  }
  // Refusals take the place of the whole report: the section then has lines and no rows.
  const BasicReport report = MakeBasicReport(state, file);
  if (!report.refusals.empty()) {
    section.lines = report.refusals;
    return section;
  }
  // The third label comes with its value from the report, so the two must be taken together.
  section.rows = {{"Market:", report.market},
                  {"General Trend:", report.trend},
                  {report.thirdLabel, report.third},
                  {"Short-term Outlook:", report.outlook},
                  {"Trailing Stop Loss:", report.stopLoss}};
  // One paragraph, in the dialog's three lines.
  section.lines.push_back(std::string(kBasicReportNote[0]) + "\n" + kBasicReportNote[1] + "\n" + kBasicReportNote[2]);
  return section;
}

ReportSection LastDaySection(const AnalData& record, bool netsRun, int currentYear) {
  ReportSection section{"Last Day", {}, {}};
  const int rows = DataRows(record);
  // The rows run from oldest to newest, so the last day is at rows - 1. A record without rows
  // falls back to index 0 instead of -1.
  const float* last = record.Market_Info[rows > 0 ? rows - 1 : 0];
  // Prices, averages and momentum are held in thirty-seconds and go through Price; the other
  // indicators are plain numbers and go through Value.
  section.rows = {{"Date:", CalendarDate(last[col::date], currentYear)},
                  {"Close:", Price(last[col::close])},
                  {"4-day average:", Price(last[col::ma4])},
                  {"9-day average:", Price(last[col::ma9])},
                  {"18-day average:", Price(last[col::ma18])},
                  {"RSI:", Value(last[col::rsi])},
                  {"ADX:", Value(last[col::adx])},
                  {"PDI:", Value(last[col::pdi])},
                  {"NDI:", Value(last[col::ndi])},
                  {"%K:", Value(last[col::k_pct])},
                  {"%R:", Value(last[col::pct_r])},
                  {"Momentum:", Price(last[col::momentum])}};
  // The neural columns are shown only after the nets have run; until then the section ends at
  // momentum.
  if (netsRun) {
    section.rows.push_back({"Neural index:", Value(last[col::neural])});
    section.rows.push_back({"Neural price:", Price(last[col::neural_price])});
  }
  return section;
}

}  // namespace

MarketReport MakeMarketReport(const ProgramState& state, const SessionFacts& facts, const std::string& file,
                              int currentYear) {
  MarketReport report;
  report.market = file;
  // The list is searched only once the markets are preprocessed. A null record therefore has two
  // causes, which the branches below tell apart by testing the fact first.
  const AnalData* record = facts.preprocessed ? RecordOf(state, file) : nullptr;
  if (!facts.preprocessed) {
    report.sections.push_back({"Analysis",
                               {},
                               {"PreProcess Data has not run yet: tick the market and press Analyze, or take the road "
                                "from the Analysis menu."}});
  } else if (record == nullptr) {
    report.sections.push_back(
        {"Analysis", {}, {file + " is not among the analysed markets: tick it and press Analyze."}});
  } else {
    report.sections.push_back(BasicReportSection(state, facts, file));
    report.sections.push_back(LastDaySection(*record, facts.netsRun, currentYear));
  }
  return report;
}

// The days the network saw in training, from the record beside it, where one is.
std::pair<std::string, std::string> TrainingRangeRow(const std::string& netPath, int currentYear) {
  // A missing record is told as an ordinary state, with a text of its own; only an unusable one
  // leaves the switch and shows its problem.
  const TrainingRangeRead read = ReadTrainingRange(netPath);
  switch (read.state) {
    case TrainingRangeRead::State::Read:
      return {"Trained on:", CalendarDate(read.range.firstDate, currentYear) + " to " +
                                 CalendarDate(read.range.lastDate, currentYear)};
    case TrainingRangeRead::State::Missing:
      return {"Trained on:", "no record of the days (an older network)"};
    case TrainingRangeRead::State::Unusable:
      break;
  }
  return {"Trained on:", ProblemText(read.problem)};
}

// Reads the program state, so it belongs on the thread that owns it. The result holds its own
// strings and stays valid when the configured paths change later.
NetworkQuestion MarketNetworkQuestion(const ProgramState& state, const std::string& file) {
  const std::string netsDir = state.paths.netsDir;
  const std::string dataDir = state.paths.dataDir;
  NetworkQuestion question;
  question.file = file;
  question.netName = MarketOf(file) + ".NET";
  question.netPath = Join(Anchored(state.Base_Path, netsDir), question.netName);
  question.dataPath = Join(Anchored(state.Base_Path, dataDir), file);
  return question;
}

// Each check that fails returns the section with its explanation alone, so the rows are filled
// only when the network and the market's days were both read.
ReportSection JudgeMarketNetwork(const NetworkQuestion& question, int currentYear) {
  ReportSection section{"Network", {}, {}};
  const std::string& file = question.file;
  const std::string& netName = question.netName;
  // With an error code the test does not throw; a path that cannot be examined counts as no
  // network.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(question.netPath, ec)) {
    section.lines.push_back("No network " + netName + " in the neural-net directory: Train Neural Nets... makes one.");
    return section;
  }
  NetworkStore store;
  const Problems read = ReadNetworkAt(question.netPath, netName, store);
  if (!read.empty()) {
    section.lines = ProblemTexts(read);
    return section;
  }
  std::vector<TrainingSample> samples;
  if (const std::optional<Problem> problem = MarketSamples(question.dataPath, samples)) {
    section.lines.push_back("Could not read " + file + ": " + problem->detail + ".");
    return section;
  }
  // Too short a history is turned away here, before JudgeNetwork divides it up.
  if (samples.size() < kMinTrainingSamples) {
    section.lines.push_back(file + " has too few days to judge its network on.");
    return section;
  }
  const TestFigures figures = JudgeNetwork(store, samples);
  // Guards the division when no day counts for direction. With 33 right of 60 the share is 55.0;
  // with 0 days it is 0.0.
  const double share =
      figures.directionDays > 0 ? 100.0 * static_cast<double>(figures.directionRight) / figures.directionDays : 0.0;
  // The ratio stays blank when the "no change" error is 0, as there is nothing to divide by.
  // Errors of 0.9 and 1.2 give "0.750".
  section.rows = {
      {"Network file:", netName},
      TrainingRangeRow(question.netPath, currentYear),
      {"Test days:", FormatC("%zu", figures.split.test)},
      {"Error of the network:", FormatC("%.6g", figures.rmseNetwork)},
      {"Error of \"no change\":", FormatC("%.6g", figures.rmseNaive)},
      {"Ratio:", figures.rmseNaive > 0 ? FormatC("%.3f", figures.rmseNetwork / figures.rmseNaive) : ""},
      {"Direction right:", FormatC("%zu of %zu (%.1f%%)", figures.directionRight, figures.directionDays, share)}};
  section.lines.push_back(
      "The errors are root mean square errors of the next day's move of the mid price, in the file's price unit, "
      "over the last 15% of the market's days, which training kept aside. A ratio below 1 means the network did "
      "better than \"no change\".");
  return section;
}
