// orvant-cli update: new bars from a folder of CSV exports or a price source on the web, merged
// into the market files of a data directory by the same code as Data > Update Markets....
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "app/cli/DateOrderOption.h"
#include "app/cli/JsonText.h"
#include "app/cli/OptionParser.h"
#include "base/CNumbers.h"
#include "marketdata/LastUpdate.h"
#include "marketdata/MarketUpdate.h"
#include "marketdata/PriceSources.h"

namespace {

// The defaults and ranges quoted here are plain text. The ranges are enforced by UpdateOptions and
// ParseSeconds, and the defaults come from UpdateSettings where no option changes them, so a
// change in either place has to be repeated here.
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

int Usage(const std::string& problem) { return TryHelpUsageError("update", problem); }

// A number of seconds (decimal, not negative) as milliseconds.
bool ParseSeconds(const std::string& text, std::chrono::milliseconds& time) {
  // `end` receives the place where the number stopped, which shows trailing text: "5s" stops at
  // the "s" and is refused below.
  const char* end = nullptr;
  const double seconds = ParseDouble(text.c_str(), &end);
  // The isfinite test refuses infinities and NaN, which pass or confuse plain comparisons. The
  // upper limit of 86400 seconds is one day, so the product in milliseconds easily fits a long
  // long.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
    return false;
  // Rounds to the nearest millisecond: 1.5 becomes 1500, while 0.0004 becomes 0. A caller that
  // needs a time above zero must therefore test the result, not the text.
  time = std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000)));
  return true;
}

bool ParseCount(const std::string& text, unsigned long low, unsigned long high, unsigned long& value) {
  // At most six digits are taken, leading zeros included, so the value stays at or below 999999
  // and cannot overflow an unsigned long.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = ParseULong(text.c_str());
  // `value` is already set when the range test fails, so a caller may use it only after a true
  // result.
  return value >= low && value <= high;
}

// What the command line fills in. The option handlers hold references into it, so it must not move
// or end before the parse is done.
struct UpdateArgs {
  std::string dataDir;
  UpdateSettings settings;
  bool json = false;
  std::vector<std::string> markets;
};

// The option `name` of a number that `parse` reads into the settings; `problem` is the error
// when it does not.
CliOption NumberOption(const char* name, const char* problem, std::function<bool(const std::string&)> parse) {
  // `name` and `problem` are captured as pointers and read only when a value is refused, so both
  // must outlive the option, as literals do. The message names the option, what it needs and the
  // value given.
  return ValueOption(name, [name, problem, parse](const std::string& value) {
    if (parse(value)) return std::string();
    return std::string(name) + " needs " + problem + ", not '" + value + "'";
  });
}

// Ties each option to the field it sets. The handlers write directly into `parsed`, so a field no
// option names keeps the default from its struct.
std::vector<CliOption> UpdateOptions(UpdateArgs& parsed) {
  UpdateSettings& s = parsed.settings;
  // Makes a reader for a whole number in a range. `keep` is called only for a number that passed,
  // which is why the casts to int and unsigned below lose nothing. For --max-size it also turns
  // MiB into bytes by shifting 20 bits: 64 becomes 67108864.
  const auto count = [](unsigned long low, unsigned long high, auto keep) {
    return [=](const std::string& value) {
      unsigned long number = 0;
      if (!ParseCount(value, low, high, number)) return false;
      keep(number);
      return true;
    };
  };
  return {
      FlagOption("--replace-changed", s.options.replaceChanged),
      FlagOption("--dry-run", s.options.dryRun),
      FlagOption("--json", parsed.json),
      StoredOption("--data", parsed.dataDir),
      StoredOption("--from", s.folder),
      StoredOption("--url", s.addressTemplate),
      NumberOption("--timeout", "a number of seconds above 0",
                   [&s](const std::string& value) {
                     // Zero is tested after the rounding to milliseconds, so 0.0004 is refused as
                     // well as 0. The option --pause has no such test, because a pause of 0 is
                     // allowed.
                     return ParseSeconds(value, s.limits.timeout) && s.limits.timeout.count() != 0;
                   }),
      NumberOption("--retries", "a number from 0 to 10",
                   count(0, 10, [&s](unsigned long number) { s.limits.retries = static_cast<int>(number); })),
      NumberOption("--concurrent", "a number from 1 to 64",
                   count(1, 64, [&s](unsigned long number) { s.concurrent = static_cast<unsigned>(number); })),
      NumberOption("--pause", "a number of seconds",
                   [&s](const std::string& value) { return ParseSeconds(value, s.limits.hostPause); }),
      NumberOption(
          "--max-size", "a number of MiB from 1 to 4096",
          count(1, 4096, [&s](unsigned long number) { s.limits.maxBytes = static_cast<std::size_t>(number) << 20; })),
      DateOrderOption(s.csv.dateOrder),
  };
}

// Parses the arguments; returns -1 to run, or the exit status.
int Parse(const Args& args, UpdateArgs& parsed) {
  OptionRules rules;
  rules.words = OptionRules::Words::DashAndLoneDash;
  rules.quoteUnknown = true;
  rules.flagValueUnknown = true;
  const OptionsParse parse = ParseOptions(args, UpdateOptions(parsed), Collected(parsed.markets), rules);
  // Help and parse errors leave here, ahead of the checks for required options, so asking for help
  // does not need --data.
  if (parse.outcome != OptionsParse::Outcome::Run) return ParseOutcomeTryHelp(parse, "update", kUsage);
  const UpdateSettings& s = parsed.settings;
  if (parsed.dataDir.empty()) return Usage("--data DIR is required");
  if (!s.folder.empty() && !s.addressTemplate.empty()) return Usage("give --from or --url, not both");
  std::error_code ec;
  if (!std::filesystem::is_directory(parsed.dataDir, ec)) return Usage("'" + parsed.dataDir + "' is not a directory");
  if (!s.folder.empty() && !std::filesystem::is_directory(s.folder, ec))
    return Usage("'" + s.folder + "' is not a directory");
  // No exit status is negative, so the caller can tell "go on" from a status by its sign.
  return -1;
}

std::string DateArray(const std::vector<std::uint32_t>& dates) {
  std::string text = "[";
  for (std::size_t i = 0; i < dates.size(); ++i) text += (i > 0 ? "," : "") + std::to_string(dates[i]);
  return text + "]";
}

// One market as an object. A failed market has a message in place of the plan's fields, so a
// reader of the document must look at "status" first.
std::string MarketJson(const MarketResult& m, bool dryRun) {
  const UpdatePlan& p = m.plan;
  // The first case that holds decides. A market with changes reads "updated" even if some
  // differences were kept, and those then show only in the "differences" object; "differences
  // kept" means that nothing else was to be done.
  const char* status = m.failed                ? "failed"
                       : p.Changes()           ? (dryRun ? "would change" : "updated")
                       : p.differences.empty() ? "up to date"
                                               : "differences kept";
  std::string json = "{\"file\":" + JsonString(m.file) + ",\"market\":" + JsonString(m.market) +
                     ",\"source\":" + JsonString(m.source) + ",\"status\":" + JsonString(status);
  if (m.failed) return json + ",\"message\":" + JsonString(m.failure) + "}";
  json += ",\"new\":" + DateArray(p.appended) + ",\"filled\":" + DateArray(p.inserted);
  // "count" is the full number of differences, while "first" lists at most kDifferencesShown of
  // them, so the two may disagree in length.
  json += ",\"differences\":{\"count\":" + std::to_string(p.differences.size()) +
          ",\"replaced\":" + (p.replaced ? "true" : "false") + ",\"first\":[";
  for (std::size_t i = 0; i < std::min(kDifferencesShown, p.differences.size()); ++i)
    json += std::string(i > 0 ? "," : "") + "{\"date\":" + std::to_string(p.differences[i].date) +
            ",\"file\":" + JsonString(p.differences[i].file) + ",\"source\":" + JsonString(p.differences[i].source) +
            "}";
  json += "]},\"beforeFirst\":" + std::to_string(p.beforeFirst) + ",\"written\":" + (m.written ? "true" : "false");
  return json + ",\"line\":" + JsonString(ResultLine(m, dryRun)) + "}";
}

// Joins the problems and the markets of a run into one document. Each market starts on a line of
// its own, and the order is that of the run.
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

// Parses, finds the market files, updates them, then reports. Problems and failed markets go to
// standard error in either output mode, and the results go to standard output as lines or as one
// JSON document.
int UpdateCommand(const Args& args) {
  UpdateArgs parsed;
  if (const int status = Parse(args, parsed); status >= 0) return status;
  const bool dryRun = parsed.settings.options.dryRun;
  Problems problems;
  const std::vector<std::string> files = MarketFilesOf(parsed.dataDir, parsed.markets, problems);
  // Without a file to update this stays as constructed, and the report below shows just the
  // problems of the lookup.
  UpdateRun run;
  // A market named that has no file is told; the others are still updated.
  if (!files.empty()) run = UpdateMarkets(parsed.dataDir, files, parsed.settings);
  // The lookup's problems go in front of those of the update, and they must be in place before the
  // printing, the JSON and the status test, which all read `run`.
  run.problems.insert(run.problems.begin(), problems.begin(), problems.end());
  for (const Problem& problem : run.problems) std::fprintf(stderr, "%s\n", ProblemText(problem).c_str());
  // Each line as it is, so that the results and the failures between them keep their order.
  for (const MarketResult& market : run.markets)
    if (market.failed || !parsed.json) {
      // With --json only failures get here, and they go to standard error, so standard output
      // holds the document and nothing else.
      std::fprintf(market.failed ? stderr : stdout, "%s\n", ResultLine(market, dryRun).c_str());
      std::fflush(stdout);
    }
  if (parsed.json) std::fputs(RunJson(run, dryRun).c_str(), stdout);
  // Leaving here on a failure also skips the record below: the time of the last update is kept
  // only for a run without failure that was not a dry run.
  if (run.Failed()) return kExitRefused;
  if (!dryRun) {
    // The market files are already written by now, so a time that cannot be recorded is told but
    // does not change the exit status.
    if (std::string error; !RecordLastUpdate(parsed.dataDir, &error))
      std::fprintf(stderr, "orvant-cli update: the time of this update could not be kept: %s.\n", error.c_str());
  }
  return kExitOk;
}
