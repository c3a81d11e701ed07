// orvant-cli backtest: the walk-forward test of the basic report's verdicts on market files.
#include <fcntl.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/BacktestOutput.h"
#include "app/cli/CommandOutput.h"
#include "app/cli/Commands.h"
#include "base/CNumbers.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli backtest --data DIR --nets DIR [--horizon DAYS[,DAYS]...] [--from YYMMDD]\n"
    "                           [--to YYMMDD] [--held-out] [--param NAME=VALUE]...\n"
    "                           [--walk-forward [--retrain-every DAYS]]\n"
    "                           [--resamples N] [--seed N] [--block DAYS]\n"
    "                           [--csv FILE] [--json FILE] FILE...\n"
    "\n"
    "A walk-forward test of the basic report on the market files FILE... (bare names of files\n"
    "in the data directory, each at most once). For every day that has 60 accepted lines up to\n"
    "it, the analysis matrix, the neural price and the basic report are those that `analyze`\n"
    "computes on the file cut right after that day; then it looks at the next DAYS days of the\n"
    "file. Each market needs its network NAME.NET in the nets directory.\n"
    "\n"
    "Options:\n"
    "  --data DIR         the data directory, which holds the market files\n"
    "  --nets DIR         the neural-net directory, which holds the NAME.NET network files\n"
    "  --horizon DAYS[,DAYS]...  the days ahead that a verdict is judged on, 1 to 250 (default 5);\n"
    "                     several, as 1,5,20 (at most 8), are tested together: every claim at\n"
    "                     every horizon is in the one family, and each day is analysed once\n"
    "  --from YYMMDD      test only days from this date on, as the file writes dates\n"
    "  --to YYMMDD        test only days up to this date\n"
    "  --held-out         test only the days after the last day whose price the network's\n"
    "                     training used, as its record NAME.NET.range (written by `train`)\n"
    "                     tells; a network without a record, or a --from inside its range,\n"
    "                     is refused\n"
    "  --param NAME=VALUE set a reporting limit: sideup, sidedwn, neutup, neutdn, strstd, ststd or\n"
    "                     stopstd, to an integer from -32768 to 32767 (the last one counts)\n"
    "  --walk-forward     instead of NAME.NET, networks retrained as the walk goes: on an expanding\n"
    "                     window of the market's samples, a new one every DAYS days, each on the\n"
    "                     samples whose target lies at least the longest horizon before the day it\n"
    "                     judges; days before the first network (a year of samples) are not tested\n"
    "  --retrain-every DAYS  with --walk-forward, days between retrainings (default 250)\n"
    "  --resamples N      resamples of the bootstrap, 100 to 100000 (default 10000)\n"
    "  --seed N           the bootstrap's seed (default 1)\n"
    "  --block DAYS       the bootstrap's block length in calendar days (default: chosen from\n"
    "                     the data, the largest of the claims' own Politis-White lengths)\n"
    "  --csv FILE         also write the summary figures to FILE as CSV (\"-\": standard output)\n"
    "  --json FILE        also write every tested day and the summaries to FILE as JSON (\"-\":\n"
    "                     standard output, instead of the table)\n"
    "  --help             show this text\n"
    "Each option may also be written --name=VALUE; \"--\" ends the options.\n"
    "\n"
    "For each value of each verdict (General Trend, Market State, Overall Strength, Short-term\n"
    "Outlook) it prints, per market and over all markets, the days, the mean and median move of\n"
    "the close over the horizon in percent, the share of days the close rose, the mean absolute\n"
    "move and its size in units of the market's trailing volatility, beside the same for all\n"
    "days, with 95% intervals from one circular block bootstrap of the run's calendar (every\n"
    "market resampled on the same dates). What each value claims is stated: Up and Oversold a\n"
    "rise, Down and Overbought a fall, Sideways, Neutral and Weak a smaller move, Strong a larger\n"
    "one, Moderate no direction. Every claim of the run, per market and over all markets (taken\n"
    "within each market) and at every horizon, is one hypothesis of one family, controlled at 5% by\n"
    "the Romano-Wolf stepdown; a claim is skilful when the Monte-Carlo interval of its adjusted p\n"
    "value lies below 5%, borderline when it holds 5%. The run is judged again at twice and four\n"
    "times the block length. It also prints how often the low of the next DAYS days fell below\n"
    "the close minus the trailing stop, and tests the neural price's forecast of the next day's\n"
    "move against \"no change\" and \"the close repeats its last move\" (Diebold-Mariano) and its\n"
    "sign against chance (Pesaran-Timmermann) and \"up every day\". Trading costs are not counted.\n"
    "\n"
    "JSON: {\"markets\": [{\"name\", \"days\": [{\"date\", \"basic_report\", \"neural_price\",\n"
    "\"close\", \"close_after\"}...], \"summary\": [ROW...]}...], \"summary\": [ROW...], \"family\"}; prices in\n"
    "the file's unit, \"basic_report\" as `analyze` writes it, \"close_after\" null when the file\n"
    "ends within the horizon. \"close_after\" and \"summary\" are of the first horizon; with several,\n"
    "each day also has \"closes_after\" (one per horizon) and each market and the whole run\n"
    "\"other_horizons\": [{\"horizon\", \"summary\"}...]. CSV: market, verdict, claim, days, figure,\n"
    "value, low, high, finding, horizon.\n"
    "\n"
    "Exit status: 0 when every market was tested, 1 when a market was refused (a missing or too\n"
    "short file, a missing network file, no day of 60 accepted lines) or a file could not be\n"
    "written, 2 on a usage error.\n";

struct BacktestArgs {
  BacktestOptions options;
  FamilyOptions family;
  std::string csvPath;
};

// At most nine digits, so the number fits an unsigned long even where that has 32 bits. Signs,
// spaces and empty text are refused. `value` is also written when it is above `max`, so use it
// only after true.
bool ParseWhole(const std::string& text, unsigned long max, unsigned long& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = ParseULong(text.c_str());
  return value <= max;
}

// Horizons separated by commas, each from 1 to 250 and given once, at most kMostHorizons.
bool ParseHorizons(const std::string& text, std::vector<int>& horizons) {
  horizons.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    unsigned long days = 0;
    if (!ParseWhole(text.substr(start, comma - start), 250, days) || days == 0) return false;
    if (std::find(horizons.begin(), horizons.end(), static_cast<int>(days)) != horizons.end()) return false;
    horizons.push_back(static_cast<int>(days));
    if (comma == std::string::npos) return horizons.size() <= kMostHorizons;
    start = comma + 1;
  }
}

// The options of backtest beyond those of the analysis road.
int ExtraOption(const Args& args, std::size_t at, std::string& error, BacktestArgs& out) {
  const std::string& arg = args[at];
  const std::size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  if (name == "--held-out" && equals == std::string::npos) {
    out.options.heldOut = true;
    return 1;
  }
  if (name == "--walk-forward" && equals == std::string::npos) {
    out.options.walkForward = true;
    return 1;
  }
  if (name != "--horizon" && name != "--from" && name != "--to" && name != "--csv" && name != "--resamples" &&
      name != "--seed" && name != "--block" && name != "--retrain-every")
    return 0;
  std::string value;
  const int taken = TakeOptionValue(args, at, name, value, error);
  if (taken < 0) return -1;
  unsigned long number = 0;
  if (name == "--csv") {
    out.csvPath = value;
  } else if (name == "--horizon") {
    if (!ParseHorizons(value, out.options.horizons)) {
      error = "--horizon needs a whole number of days from 1 to 250, or up to 8 different ones separated by commas";
      return -1;
    }
  } else if (name == "--resamples") {
    if (!ParseWhole(value, 100000, number) || number < 100) {
      error = "--resamples needs a whole number from 100 to 100000";
      return -1;
    }
    out.family.resamples = static_cast<int>(number);
  } else if (name == "--seed") {
    if (!ParseWhole(value, 999999999, number)) {
      error = "--seed needs a whole number from 0 to 999999999";
      return -1;
    }
    out.family.seed = number;
  } else if (name == "--retrain-every") {
    if (!ParseWhole(value, 100000, number) || number < 20) {
      error = "--retrain-every needs a whole number of days from 20 to 100000";
      return -1;
    }
    out.options.retrainEvery = static_cast<int>(number);
  } else if (name == "--block") {
    if (!ParseWhole(value, 100000, number) || number == 0) {
      error = "--block needs a whole number of days from 1 to 100000";
      return -1;
    }
    out.family.block = static_cast<int>(number);
  } else {
    if (!ParseWhole(value, 999999, number)) {
      error = name + " needs a date YYMMDD as the market files write it";
      return -1;
    }
    (name == "--from" ? out.options.from : out.options.to) = static_cast<double>(number);
  }
  return taken;
}

// Each market's JSON rows, written aside to an unnamed temporary file as its walk ends: the run
// then holds no market's full rows beyond its own walk, only the few bytes per day that the
// statistics need. As the rows are copied into the document, the disk they took in the file is
// given back, so that the two together take about the document's size on the disk, not twice.
class DayRowsSpool {
 public:
  explicit DayRowsSpool(std::size_t markets) : file_(std::tmpfile()), places_(markets) {}
  ~DayRowsSpool() {
    if (file_) std::fclose(file_);
  }
  DayRowsSpool(const DayRowsSpool&) = delete;
  DayRowsSpool& operator=(const DayRowsSpool&) = delete;
  bool Open() const { return file_ != nullptr; }
  // Whether every market's rows went in and came back whole; if not, the system's reason.
  bool Whole() const { return whole_; }
  const char* Reason() const { return std::strerror(error_); }

  void Put(std::size_t place, BacktestMarket& market) {
    const std::string text = DayRowsJson(market);
    // A vector of its own frees the rows: "= {}" would clear them and keep the room they took.
    market.days = std::vector<BacktestDay>();
    places_[place] = {offset_, text.size()};
    errno = 0;
    if (whole_)
      Kept(::fseeko(file_, offset_, SEEK_SET) == 0 && std::fwrite(text.data(), 1, text.size(), file_) == text.size());
    offset_ += static_cast<off_t>(text.size());
  }

  // Gives `put` the market's rows in pieces of a bounded size; false when they could not be read
  // back whole (Whole() then tells) or `put` refused a piece.
  bool Copy(std::size_t place, const BacktestJsonPut& put) {
    constexpr std::size_t kPiece = 1 << 16;
    auto [offset, left] = places_[place];
    errno = 0;
    if (!whole_ || !Kept(std::fflush(file_) == 0 && ::fseeko(file_, offset, SEEK_SET) == 0)) return false;
    std::string piece;
    while (left > 0) {
      piece.resize(std::min(left, kPiece));
      if (!Kept(std::fread(piece.data(), 1, piece.size(), file_) == piece.size())) return false;
      if (!put(piece)) return false;
      left -= piece.size();
    }
    // Where the file system cannot free a part of a file, the rows stay until the run ends.
    ::fallocate(::fileno(file_), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset,
                static_cast<off_t>(places_[place].second));
    return true;
  }

 private:
  std::FILE* file_;
  std::vector<std::pair<off_t, std::size_t>> places_;
  off_t offset_ = 0;
  bool whole_ = true;
  int error_ = 0;

  // Whether a step that was `ok` kept the rows whole; the first failure keeps its error.
  bool Kept(bool ok) {
    if (!ok && whole_) error_ = errno != 0 ? errno : EIO;
    whole_ = whole_ && ok;
    return whole_;
  }
};

// The JSON document, written as it is made into `output`. A market whose rows did not come back
// whole from the spool ends the write before its place: the old file stays as it was.
bool WriteJson(const BacktestRun& run, DayRowsSpool& spool, CommandOutputWriter& output) {
  if (WriteBacktestJson(run, [&](std::string_view piece) { return output.Write(piece); }) && output.Commit())
    return true;
  if (!spool.Whole())
    std::fprintf(stderr, "orvant-cli backtest: the days' rows could not be set aside in a temporary file: %s\n",
                 spool.Reason());
  return false;
}

}  // namespace

int BacktestCommand(const Args& args) {
  BacktestArgs extra;
  const RoadParse parse = ParseRoadArgs(
      args, [&](const Args& a, std::size_t at, std::string& error) { return ExtraOption(a, at, error, extra); }, false);
  if (parse.outcome != RoadParse::Outcome::Run) return ParseOutcomeStatus(parse, "backtest", kUsage);
  const RoadOptions& road = parse.options;
  if (extra.options.heldOut && extra.options.walkForward) {
    std::fprintf(stderr, "orvant-cli backtest: --held-out and --walk-forward cannot be given together\n");
    return kExitUsage;
  }
  for (const auto& [parameter, value] : road.params) ParameterOf(extra.options.limits, parameter) = value;

  // The output files are opened before the walk, so that one that cannot be written is told at
  // once rather than after the run, which then goes on for the table and the other file.
  int status = kExitOk;
  CommandOutputWriter json, csv;
  const bool writeJson = !road.jsonPath.empty() && json.Open(road.jsonPath, road.jsonGiven);
  const bool writeCsv = !extra.csvPath.empty() && csv.Open(extra.csvPath);
  if (writeJson != !road.jsonPath.empty() || writeCsv != !extra.csvPath.empty()) status = kExitRefused;

  BacktestRun run;
  run.horizons = extra.options.horizons;
  // Only --json shows the days' full rows; they are kept while a market is walked, then set aside.
  extra.options.keepDays = writeJson;
  DayRowsSpool spool(road.files.size());
  BacktestWalked walked;
  if (extra.options.keepDays && spool.Open()) {
    walked = [&](std::size_t place, BacktestMarket& market) { spool.Put(place, market); };
    run.dayRows = [&](std::size_t place, const BacktestJsonPut& put) { return spool.Copy(place, put); };
  }
  run.markets = WalkMarkets(road.dataDir, road.netsDir, road.files, extra.options, {}, 0, walked);
  std::vector<const BacktestMarket*> tested;
  for (const BacktestMarket& market : run.markets) {
    if (const std::string leftOut = LeftOutText(market.leftOut); !leftOut.empty())
      std::fprintf(stderr, "%s: %s\n", market.file.c_str(), leftOut.c_str());
    if (market.refusal.empty()) {
      tested.push_back(&market);
      continue;
    }
    std::fprintf(stderr, "%s: %s\n", market.file.c_str(), market.refusal.c_str());
    status = kExitRefused;
  }
  extra.family.horizons = run.horizons;
  run.family = JudgeRun(tested, extra.family);
  if (road.jsonPath != "-") {
    const std::string table = BacktestTable(run);
    std::fwrite(table.data(), 1, table.size(), stdout);
  }
  if (writeJson && !WriteJson(run, spool, json)) status = kExitRefused;
  if (writeCsv && !(csv.Write(BacktestCsv(run)) && csv.Commit())) status = kExitRefused;
  return status;
}
