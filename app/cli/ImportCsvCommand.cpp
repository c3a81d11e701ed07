#include <unistd.h>

#include <cstdio>

#include "app/cli/Commands.h"
#include "base/FileLock.h"
#include "base/InputFile.h"
#include "base/SafeWrite.h"
#include "marketdata/CsvImport.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli import-csv IN.csv OUT.DAT\n"
    "\n"
    "Converts a CSV file of daily bars into an ORVANT market file. IN.csv \"-\" reads standard\n"
    "input; at most 1 GiB is read.\n"
    "\n"
    "IN.csv needs a header naming the columns Date, Open, High, Low and Close, in any order\n"
    "and letter case (Adj Close and Volume may be there and are not used), or the bracketed\n"
    "style <TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>. Dates as\n"
    "YYYY-MM-DD, YYYYMMDD or M/D/YYYY; fields separated by commas, semicolons or tabs.\n"
    "\n"
    "The bars are sorted by date; of rows with the same date the last one is kept. Rows with\n"
    "a missing price, a price not above 0 or a high below the low are dropped and reported\n"
    "with their line numbers. Market files write the year with two digits, so only the most\n"
    "recent century of the file is kept. OUT.DAT is replaced whole or not at all.\n"
    "\n"
    "Exit status: 0 when OUT.DAT was written, 1 when nothing could be converted or written,\n"
    "2 on a usage error.\n";

constexpr std::size_t kMaxInput = std::size_t{1} << 30;

// The CSV text of a regular file, or of standard input for "-", at most kMaxInput bytes.
bool ReadInput(const std::string& path, std::string& text, std::string& reason) {
  if (path != "-") return ReadCsvFile(path, text, reason);
  const std::optional<Problem> problem = ReadAtMost(STDIN_FILENO, kMaxInput, text);
  if (problem) reason = problem->detail;
  return !problem;
}

}  // namespace

int ImportCsvCommand(const Args& given) {
  if (given.size() == 1 && (given[0] == "--help" || given[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  // "--" ends the options: the two names after it are files whatever they look like.
  const bool optionsEnded = !given.empty() && given[0] == "--";
  const Args args(given.begin() + (optionsEnded ? 1 : 0), given.end());
  const auto isOption = [optionsEnded](const std::string& arg) {
    return !optionsEnded && arg.size() > 1 && arg[0] == '-';
  };
  if (args.size() != 2 || args[0].empty() || args[1].empty() || isOption(args[0]) || isOption(args[1]) ||
      args[1] == "-") {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string& input = args[0];
  const std::string in = input == "-" ? "standard input" : input;
  const std::string& out = args[1];
  std::string csv, reason;
  if (!ReadInput(input, csv, reason)) {
    std::fprintf(stderr, "Could not read %s: %s.\n", in.c_str(), reason.c_str());
    return kExitRefused;
  }
  const CsvImportResult result = ConvertCsv(csv);
  for (const std::string& note : result.notes) std::fprintf(stderr, "%s: %s\n", in.c_str(), note.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "Could not import %s: %s; %s was not written.\n", in.c_str(), result.error.c_str(),
                 out.c_str());
    return kExitRefused;
  }
  // One writer at a time: an add-bar at work on OUT.DAT finishes first.
  WriterLock lock;
  if (lock.Acquire(out) == LockOutcome::Busy) {
    std::fprintf(stderr, "%s\n", BeingChangedMessage(out).c_str());
    return kExitRefused;
  }
  if (const std::optional<Problem> problem = ReplaceFile(out, result.content, SyncPolicy::Synced)) {
    std::fprintf(stderr, "%s\n", ProblemText(*problem).c_str());
    return kExitRefused;
  }
  std::printf("%s\n", ImportedText(out, result).c_str());
  return kExitOk;
}
