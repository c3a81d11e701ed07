/*
 * Runs the whole analysis of the chosen markets from the command line and collects its reports and
 * messages. ParseRoadArgs turns the arguments into checked options, from which AnalysisRoad sets
 * up the program state. Run then selects the markets, preprocesses, correlates, runs the neural
 * nets and makes a report for each record. The steps work on one shared state through the session,
 * and what they report passes through Tell, which keeps it in order and counts the problems.
 */
#include "app/cli/AnalysisRoad.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "analysis/ReportFile.h"
#include "app/cli/RoadReports.h"
#include "base/CNumbers.h"
#include "base/Paths.h"
#include "core/MainMenu.h"
#include "core/MenuEnabling.h"

namespace {

namespace fs = std::filesystem;

// With /home/u current, "x/../data/" becomes "/home/u/data/" and then loses its last slash; the
// size test spares the root "/". The ".." is resolved in the text alone, without following links.
// If the path cannot be made absolute it is used as given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::string absolute = fs::absolute(path, ec).lexically_normal().string();
  if (ec) absolute = path;
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A whole decimal integer from -32768 to 32767: an optional sign and digits, nothing else.
bool ParseInt16(const std::string& text, std::int16_t& value) {
  // The sign is skipped first, so a lone "+" has no digits left and fails. Six digits cover the
  // range and are too few to overflow a long; the limits then take -32768 and refuse 32768.
  std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (at == text.size() || text.size() - at > 6) return false;
  for (std::size_t i = at; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  const long number = ParseLong(text.c_str());
  if (number < -32768 || number > 32767) return false;
  value = static_cast<std::int16_t>(number);
  return true;
}

// Serves one parse only: Parse moves the result out, and the file and market names seen so far
// stay behind. It keeps just a reference to the extra options, so their vector must outlive it.
class RoadParser {
 public:
  RoadParser(const std::vector<CliOption>& extra, bool outDir) : extra_(extra), outDir_(outDir) {}

  RoadParse Parse(const Args& args, const ExtraOptionParser& extraParser) {
    RoadOptions& o = result_.options;
    std::vector<CliOption> options = {StoredOption("--data", o.dataDir), StoredOption("--nets", o.netsDir)};
    if (outDir_) options.push_back(StoredOption("--out", o.outDir));
    options.push_back(StoredOption("--json", o.jsonPath));
    options.push_back(ValueOption("--param", [this](const std::string& value) { return Param(value); }));
    options.insert(options.end(), extra_.begin(), extra_.end());
    OptionRules rules;
    rules.extra = extraParser;
    // Assigns only the base part of the result. The options that the callbacks filled in during
    // the parse lie outside it and are kept.
    static_cast<OptionsParse&>(result_) = ParseOptions(
        args, options, [this](const std::string& file) { return AddFile(file); }, rules);
    // A request for help or an earlier usage error ends here, without the directories being looked
    // at.
    if (result_.outcome == RoadParse::Outcome::Run) Check();
    return std::move(result_);
  }

 private:
  void Fail(std::string error) { result_.Refuse(std::move(error)); }

  std::string Param(const std::string& assignment) {
    const std::size_t equals = assignment.find('=');
    ReportParameter parameter{};
    if (equals == std::string::npos || !FindReportParameter(assignment.substr(0, equals), parameter))
      return "unknown report parameter in --param " + assignment + " (known: " + ReportParameterNames() + ")";
    std::int16_t value = 0;
    if (!ParseInt16(assignment.substr(equals + 1), value))
      return "the value of --param " + assignment + " is not an integer from -32768 to 32767";
    // A parameter given twice is stored twice; ApplyReportParameters goes through the list in
    // order, so the last value holds.
    result_.options.params.emplace_back(parameter, value);
    return {};
  }

  std::string AddFile(const std::string& file) {
    if (file.empty() || file.find('/') != std::string::npos)
      return "FILE must be a bare file name in the data directory: '" + file + "'";
    if (!files_.insert(file).second) return "FILE given twice: " + file;
    // A market is known by its name, the file name up to its first point: two files of one
    // name would share one report file and be correlated with each other.
    const auto [named, fresh] = marketNames_.emplace(MarketNameOf(file), file);
    // SP.DAT and SP.TXT are both SP. On a clash emplace leaves the first entry and returns it,
    // which lets the message name both files.
    if (!fresh) return "FILE " + named->second + " and FILE " + file + " are both the market " + named->first;
    result_.options.files.push_back(file);
    return {};
  }

  static std::string MarketNameOf(const std::string& file) { return file.substr(0, file.find('.')); }

  // Where the output directory is the data directory, a selected market file named like the
  // report of a selected market would be replaced by that report.
  void CheckReportsSpareMarketFiles() {
    const RoadOptions& o = result_.options;
    // Without an --out option there is no output directory to compare.
    if (!outDir_) return;
    if (const std::optional<ReportClash> clash = FindReportClash(o.files, o.dataDir, o.outDir))
      Fail("the report file of " + clash->market + " would replace the market file " + clash->replaced +
           " (--data and --out are the same directory)");
  }

  // The path is replaced by its absolute form only once it has passed; a failed one stays as typed
  // for the message.
  void Directory(const char* option, std::string& path) {
    if (path.empty())
      Fail(std::string("missing option ") + option + " DIR");
    else if (!IsDirectory(path))
      Fail(std::string(option) + " " + path + ": no such directory");
    else
      path = Absolute(path);
  }

  void Check() {
    RoadOptions& o = result_.options;
    Directory("--data", o.dataDir);
    Directory("--nets", o.netsDir);
    if (outDir_) Directory("--out", o.outDir);
    if (o.files.empty()) Fail("no market FILE given");
    // Runs only after all checks above have passed, when both directories exist and are in their
    // absolute form.
    if (result_.outcome != RoadParse::Outcome::UsageError) CheckReportsSpareMarketFiles();
    // Keeps the path as the user typed it, so it must come before the next line makes it absolute.
    o.jsonGiven = o.jsonPath;
    if (!o.jsonPath.empty() && o.jsonPath != "-") o.jsonPath = Absolute(o.jsonPath);
  }

  const std::vector<CliOption>& extra_;
  const bool outDir_;
  std::set<std::string> files_;
  std::map<std::string, std::string> marketNames_;  // market name -> its file
  RoadParse result_;
};

}  // namespace

RoadParse ParseRoadArgs(const Args& args, const std::vector<CliOption>& extra, bool outDir) {
  return RoadParser(extra, outDir).Parse(args, {});
}

RoadParse ParseRoadArgs(const Args& args, const ExtraOptionParser& extra, bool outDir) {
  // The empty vector is a temporary that the parser only refers to. It lives until the end of this
  // one expression; splitting the chain into two statements would leave the reference dangling.
  return RoadParser({}, outDir).Parse(args, extra);
}

AnalysisRoad::AnalysisRoad(RoadOptions options, bool echoMessages)
    : options_(std::move(options)), echo_(echoMessages), session_(state_) {
  state_.Base_Path = CurrentDirectory();
  state_.paths.dataDir = options_.dataDir;
  state_.paths.outputDir = options_.outDir;
  state_.paths.netsDir = options_.netsDir;
}

void AnalysisRoad::ApplyReportParameters() {
  for (const auto& [parameter, value] : options_.params) ParameterOf(state_.limits, parameter) = value;
}

void AnalysisRoad::MakeBasicReports() {
  // Cleared first, so that a second call does not list each record twice.
  outputs_.clear();
  for (AnalData* record = state_.HeadFile; record != nullptr; record = record->next)
    outputs_.push_back(MakeBasicReport(*this, *record));
}

void AnalysisRoad::Step(int command, StepOutcome (AnalysisSession::*step)()) {
  // A step whose command is disabled is passed over in silence: no message is stored and no
  // problem counted.
  if (CommandEnabled(session_, command)) Tell((session_.*step)());
}

void AnalysisRoad::Run() {
  // Set before Select, so that the given limits are in force from the first step on.
  ApplyReportParameters();
  Tell(session_.Select(options_.files));
  // A step whose menu item the earlier steps left grayed is not run.
  Step(CM_PREPROCESSDATA, &AnalysisSession::Preprocess);
  Step(CM_CORRELATE, &AnalysisSession::Correlate);
  Step(CM_RUNNEURALNETS, &AnalysisSession::RunNets);
  MakeBasicReports();
  // Leaves the base directory current, whichever one the steps had entered.
  EnterDirectory(state_.Base_Path);
}

void AnalysisRoad::Tell(RoadMessage message, const std::string& line) {
  if (echo_) {
    // The line and its end go out in one write. What is echoed can differ from what is stored: for
    // a problem the echo is ProblemLine, the stored text ProblemText.
    const std::string ended = line + "\n";
    std::fwrite(ended.data(), 1, ended.size(), stderr);
  }
  if (message.problem) ++problems_;
  told_.push_back(std::move(message));
}

void AnalysisRoad::Tell(const Problems& problems) {
  for (const Problem& problem : problems) Tell({ProblemText(problem), problem.file, true}, ProblemLine(problem));
}

void AnalysisRoad::Tell(const StepOutcome& outcome) {
  // Problems are told before the plain texts, and only the problems carry the flag that raises the
  // count.
  Tell(outcome.problems);
  for (const std::string& text : outcome.texts) Tell({text, "", false}, text);
}

int AnalysisRoad::CurrentYear() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 124 stands for 2024.
  return local.tm_year + 1900;
}

std::vector<std::string> AnalysisRoad::Messages() const {
  std::vector<std::string> texts;
  for (const RoadMessage& message : told_) texts.push_back(message.text);
  return texts;
}
