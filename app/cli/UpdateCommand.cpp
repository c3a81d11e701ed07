// orvant-cli update: new bars from a folder of CSV exports or a price source on the web, merged
// into the market files of a data directory by the same code as Data > Update Markets....
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/Commands.h"
#include "app/cli/JsonText.h"
#include "base/CNumbers.h"
#include "marketdata/LastUpdate.h"
#include "marketdata/MarketUpdate.h"
#include "marketdata/PriceSources.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli update --data DIR (--from FOLDER | --url TEMPLATE) [OPTIONS] [--] [MARKET]...\n"
    "\n"
    "Takes new daily bars from a source for the market files of the data directory DIR (every\n"
    "file NAME.DAT, or the MARKETs named) and merges them into each file:\n"
    "  * bars after the file's last date are appended;\n"
    "  * dates missing inside the file's span are inserted in date order;\n"
    "  * a date the file holds whose source bar differs (a price that is not the same\n"
    "    when written with six decimals) is reported and kept, unless --replace-changed;\n"
    "  * source days before the file's first date are counted and left out.\n"
    "Lines that do not change are kept as they are. Every bar written obeys the rules of\n"
    "add-bar for a new bar. Each file is locked and replaced safely: a market that fails\n"
    "leaves its file exactly as it was, and the other markets are still updated.\n"
    "\n"
    "Sources: the file sources.txt of DIR may give each market a symbol, a file of the folder\n"
    "or an address of its own; otherwise a market's source is its name: NAME.csv (any letter\n"
    "case) in FOLDER, or {symbol} = NAME in TEMPLATE. See docs/cli-update.md.\n"
    "\n"
    "  --from FOLDER       a folder of CSV exports, read as import-csv reads a CSV file\n"
    "  --url TEMPLATE      an http:// or https:// address; {symbol} is the market's symbol,\n"
    "                      {env:NAME} the value of the environment variable NAME\n"
    "  --date-order ORDER  dmy or mdy: the order of day and month in dates with the year\n"
    "                      last, where no date of a file tells it (as for import-csv)\n"
    "  --replace-changed   differing bars take the source's prices\n"
    "  --dry-run           say what would change; write nothing\n"
    "  --json              the results as a JSON document on standard output\n"
    "  --timeout SECONDS   the most one request may take (default 30)\n"
    "  --retries N         retries after a time-out, a failed connection, HTTP 5xx (default 2)\n"
    "  --concurrent N      the most markets (requests) at a time (default 4)\n"
    "  --pause SECONDS     between two requests to one host, which then go one after\n"
    "                      the other (default 1; 0: they may overlap)\n"
    "  --max-size MIB      the largest answer taken, in MiB (default 64)\n"
    "\n"
    "Output: one line per market on standard output; a market that failed is told on\n"
    "standard error. Exit status: 0 when every market was updated or up to date, 1 when any\n"
    "market failed (the others are still updated), 2 on a usage error.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "orvant-cli update: %s\nTry 'orvant-cli update --help'.\n", problem.c_str());
  return kExitUsage;
}

bool Names(const std::string& arg, const std::string& name) {
  return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=');
}

// A number of seconds (decimal, not negative) as milliseconds.
bool ParseSeconds(const std::string& text, std::chrono::milliseconds& time) {
  const char* end = nullptr;
  const double seconds = ParseDouble(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
    return false;
  time = std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000)));
  return true;
}

bool ParseCount(const std::string& text, unsigned long low, unsigned long high, unsigned long& value) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = ParseULong(text.c_str());
  return value >= low && value <= high;
}

struct UpdateArgs {
  std::string dataDir;
  UpdateSettings settings;
  bool json = false;
  std::vector<std::string> markets;
};

// Parses the arguments; returns -1 to run, or the exit status.
int Parse(const Args& args, UpdateArgs& parsed) {
  bool optionsEnded = false;
  UpdateSettings& s = parsed.settings;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      parsed.markets.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (arg == "--replace-changed") {
      s.options.replaceChanged = true;
      continue;
    }
    if (arg == "--dry-run") {
      s.options.dryRun = true;
      continue;
    }
    if (arg == "--json") {
      parsed.json = true;
      continue;
    }
    static const char* const kValued[] = {"--data",       "--from",  "--url",      "--timeout",   "--retries",
                                          "--concurrent", "--pause", "--max-size", "--date-order"};
    const char* option = nullptr;
    for (const char* name : kValued)
      if (Names(arg, name)) option = name;
    if (option == nullptr) return Usage("unknown option '" + arg + "'");
    std::string value, error;
    const int taken = TakeOptionValue(args, at, option, value, error);
    if (taken < 0) return Usage(error);
    at += static_cast<std::size_t>(taken) - 1;
    const std::string name = option;
    unsigned long count = 0;
    if (name == "--data") {
      parsed.dataDir = value;
    } else if (name == "--from") {
      s.folder = value;
    } else if (name == "--url") {
      s.addressTemplate = value;
    } else if (name == "--date-order") {
      if (value != "dmy" && value != "mdy") return Usage("--date-order takes dmy or mdy, not '" + value + "'");
      s.csv.dateOrder = value == "dmy" ? DateOrder::DayFirst : DateOrder::MonthFirst;
    } else if (name == "--timeout") {
      if (!ParseSeconds(value, s.limits.timeout) || s.limits.timeout.count() == 0)
        return Usage("--timeout needs a number of seconds above 0, not '" + value + "'");
    } else if (name == "--pause") {
      if (!ParseSeconds(value, s.limits.hostPause))
        return Usage("--pause needs a number of seconds, not '" + value + "'");
    } else if (name == "--retries") {
      if (!ParseCount(value, 0, 10, count)) return Usage("--retries needs a number from 0 to 10, not '" + value + "'");
      s.limits.retries = static_cast<int>(count);
    } else if (name == "--concurrent") {
      if (!ParseCount(value, 1, 64, count))
        return Usage("--concurrent needs a number from 1 to 64, not '" + value + "'");
      s.concurrent = static_cast<unsigned>(count);
    } else if (name == "--max-size") {
      if (!ParseCount(value, 1, 4096, count))
        return Usage("--max-size needs a number of MiB from 1 to 4096, not '" + value + "'");
      s.limits.maxBytes = static_cast<std::size_t>(count) << 20;
    }
  }
  if (parsed.dataDir.empty()) return Usage("--data DIR is required");
  if (!s.folder.empty() && !s.addressTemplate.empty()) return Usage("give --from or --url, not both");
  std::error_code ec;
  if (!std::filesystem::is_directory(parsed.dataDir, ec)) return Usage("'" + parsed.dataDir + "' is not a directory");
  if (!s.folder.empty() && !std::filesystem::is_directory(s.folder, ec))
    return Usage("'" + s.folder + "' is not a directory");
  return -1;
}

std::string DateArray(const std::vector<std::uint32_t>& dates) {
  std::string text = "[";
  for (std::size_t i = 0; i < dates.size(); ++i) text += (i > 0 ? "," : "") + std::to_string(dates[i]);
  return text + "]";
}

std::string MarketJson(const MarketResult& m, bool dryRun) {
  const UpdatePlan& p = m.plan;
  const char* status = m.failed                ? "failed"
                       : p.Changes()           ? (dryRun ? "would change" : "updated")
                       : p.differences.empty() ? "up to date"
                                               : "differences kept";
  std::string json = "{\"file\":" + JsonString(m.file) + ",\"market\":" + JsonString(m.market) +
                     ",\"source\":" + JsonString(m.source) + ",\"status\":" + JsonString(status);
  if (m.failed) return json + ",\"message\":" + JsonString(m.failure) + "}";
  json += ",\"new\":" + DateArray(p.appended) + ",\"filled\":" + DateArray(p.inserted);
  json += ",\"differences\":{\"count\":" + std::to_string(p.differences.size()) +
          ",\"replaced\":" + (p.replaced ? "true" : "false") + ",\"first\":[";
  for (std::size_t i = 0; i < std::min(kDifferencesShown, p.differences.size()); ++i)
    json += std::string(i > 0 ? "," : "") + "{\"date\":" + std::to_string(p.differences[i].date) +
            ",\"file\":" + JsonString(p.differences[i].file) + ",\"source\":" + JsonString(p.differences[i].source) +
            "}";
  json += "]},\"beforeFirst\":" + std::to_string(p.beforeFirst) + ",\"written\":" + (m.written ? "true" : "false");
  return json + ",\"line\":" + JsonString(ResultLine(m, dryRun)) + "}";
}

std::string RunJson(const UpdateRun& run, bool dryRun) {
  std::string json = "{\"dryRun\":" + std::string(dryRun ? "true" : "false") + ",\"problems\":[";
  for (std::size_t i = 0; i < run.problems.size(); ++i)
    json += (i > 0 ? "," : "") + JsonString(ProblemText(run.problems[i]));
  json += "],\"markets\":[";
  for (std::size_t i = 0; i < run.markets.size(); ++i)
    json += (i > 0 ? ",\n" : "\n") + MarketJson(run.markets[i], dryRun);
  return json + "\n]}\n";
}

}  // namespace

int UpdateCommand(const Args& args) {
  UpdateArgs parsed;
  if (const int status = Parse(args, parsed); status >= 0) return status;
  const bool dryRun = parsed.settings.options.dryRun;
  Problems problems;
  const std::vector<std::string> files = MarketFilesOf(parsed.dataDir, parsed.markets, problems);
  UpdateRun run;
  // A market named that has no file is told; the others are still updated.
  if (!files.empty()) run = UpdateMarkets(parsed.dataDir, files, parsed.settings);
  run.problems.insert(run.problems.begin(), problems.begin(), problems.end());
  for (const Problem& problem : run.problems) std::fprintf(stderr, "%s\n", ProblemText(problem).c_str());
  // Each line as it is, so that the results and the failures between them keep their order.
  for (const MarketResult& market : run.markets)
    if (market.failed || !parsed.json) {
      std::fprintf(market.failed ? stderr : stdout, "%s\n", ResultLine(market, dryRun).c_str());
      std::fflush(stdout);
    }
  if (parsed.json) std::fputs(RunJson(run, dryRun).c_str(), stdout);
  if (run.Failed()) return kExitRefused;
  if (!dryRun) {
    if (std::string error; !RecordLastUpdate(parsed.dataDir, &error))
      std::fprintf(stderr, "orvant-cli update: the time of this update could not be kept: %s.\n", error.c_str());
  }
  return kExitOk;
}
