/*
 * Carries out `analyze`: parses the command line, runs the analysis road once, then writes what it
 * computed as a readable summary or as JSON and, on request, the market overview as CSV. The
 * outputs read the finished road, so they come after Run. The exit status starts from the road's
 * own problems and a failed write turns it into a refusal; one failed output does not keep the
 * next from being tried.
 */
#include <cstdio>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/CommandOutput.h"
#include "app/cli/Commands.h"
#include "app/cli/RoadOutput.h"
#include "base/SafeWrite.h"
#include "reports/MarketOverview.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli analyze --data DIR --nets DIR --out DIR [--json FILE]\n"
    "                          [--overview-csv FILE] [--param NAME=VALUE]... FILE...\n"
    "\n"
    "Runs the analysis of the desktop program on the market files FILE... (bare names of files\n"
    "in the data directory, each at most once), in this order: Select Markets, PreProcess Data,\n"
    "Correlate (when two or more markets loaded), Run Neural Nets and the basic report of every\n"
    "evaluated market. It works on a fresh program state and never reads or writes the paths\n"
    "file.\n"
    "\n"
    "Options:\n"
    "  --data DIR         the data directory, which holds the market files\n"
    "  --nets DIR         the neural-net directory, which holds the NAME.NET network files\n"
    "  --out DIR          the output directory, where the NAME.OUT report files are written\n"
    "  --json FILE        write everything the run computed to FILE as JSON (\"-\": standard\n"
    "                     output); without it a readable summary goes to standard output\n"
    "  --overview-csv FILE write the desktop program's Market Overview table to FILE as CSV\n"
    "  --param NAME=VALUE set a reporting limit for the basic reports: sideup, sidedwn, neutup,\n"
    "                     neutdn, strstd, ststd or stopstd, to an integer from -32768 to 32767\n"
    "                     (given twice, the last one counts)\n"
    "  --help             show this text\n"
    "Each option may also be written --name=VALUE; \"--\" ends the options. Relative paths are\n"
    "taken from the working directory.\n"
    "\n"
    "Every message that the commands show is written to standard error as one line, in order;\n"
    "one about a file that its text does not name begins with the file's name:\n"
    "\"MISSING.DAT: File name not found.\".\n"
    "\n"
    "JSON: {\"messages\": [{\"text\", \"file\"}...], \"markets\": [{\"name\", \"file\", \"rows\",\n"
    "\"matrix\": 61 rows of 23 numbers, \"basic_report\"}...], \"correlations\": [{\"member1\",\n"
    "\"member2\", \"arr\"}...]}.\n"
    "\"basic_report\" is {\"market\", \"trend\", \"third_label\", \"third\", \"outlook\", \"stop_loss\"}:\n"
    "the texts that the Basic Report shows (all empty when it was refused), or null for a market\n"
    "whose network was not evaluated. A message's \"file\" is the file it is about, or null.\n"
    "Numbers are written with 9 significant digits and read back as the same 32-bit floats; a\n"
    "value that is not finite is null. Prices in the matrix are in thirty-seconds of the file's\n"
    "price unit.\n"
    "\n"
    "Exit status: 0 when the run met no problem, 1 when a market file was missing or too\n"
    "short, no market loaded, a network file was missing, a basic report was refused, or a file\n"
    "could not be written, 2 on a usage error (then nothing is computed or written).\n";

// --overview-csv FILE (or --overview-csv=FILE).
CliOption OverviewOption(std::string& overviewPath) {
  // The callback answers with an error text, and an empty text accepts the value. Refusing an
  // empty name here lets AnalyzeCommand read an empty path as the option not given. `overviewPath`
  // is held by reference, so it must outlive the parsing.
  return ValueOption("--overview-csv", [&overviewPath](const std::string& value) {
    if (value.empty()) return std::string("option --overview-csv needs a file name");
    overviewPath = value;
    return std::string();
  });
}

// `path` is as the user gave it, not made absolute like the road's own paths; a relative one still
// resolves against the user's working directory because Run has restored that directory before
// this is called.
bool WriteOverview(const std::string& path, AnalysisRoad& road) {
  const bool netsRun = road.Session().Facts().netsRun;
  const MarketOverview overview = MakeMarketOverview(road.State(), netsRun, road.CurrentYear());
  const std::optional<Problem> problem = ReplaceFile(path, MarketOverviewCsv(overview), SyncPolicy::Synced);
  if (!problem) return true;
  // Goes to standard error, as standard output may be carrying the JSON document.
  std::fprintf(stderr, "%s\n", ProblemText(*problem).c_str());
  return false;
}

}  // namespace

int AnalyzeCommand(const Args& args) {
  std::string overviewPath;
  const RoadParse parse = ParseRoadArgs(args, {OverviewOption(overviewPath)});
  // Any outcome but Run ends here, before a road is built, so nothing is computed or written.
  if (parse.outcome != RoadParse::Outcome::Run) return ParseOutcomeStatus(parse, "analyze", kUsage);
  AnalysisRoad road(parse.options);
  road.Run();
  int status = road.ExitStatus();
  // The summary is printed only when no JSON was asked for; with `--json -` the document has
  // standard output to itself.
  if (parse.options.jsonPath.empty()) {
    const std::string summary = RoadSummary(road);
    std::fwrite(summary.data(), 1, summary.size(), stdout);
  } else if (!WriteCommandOutput(parse.options.jsonPath, RoadJson(road), parse.options.jsonGiven)) {
    status = kExitRefused;
  }
  // Tried after a failed JSON write too; success here leaves an earlier refusal in place.
  if (!overviewPath.empty() && !WriteOverview(overviewPath, road)) status = kExitRefused;
  return status;
}
