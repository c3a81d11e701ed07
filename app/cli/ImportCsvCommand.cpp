/*
 * Turns one CSV file, or standard input, into a market file. ReadArgs settles the two file names
 * and the date order, ReadInput fetches the bytes, ConvertCsv makes the new content in memory, and
 * only then is the output locked and replaced. A failing step prints its reason on standard error
 * and returns at once, so the output is touched last, after the whole conversion has succeeded.
 */
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "app/cli/Commands.h"
#include "app/cli/DateOrderOption.h"
#include "app/cli/OptionParser.h"
#include "base/FileLock.h"
#include "base/InputFile.h"
#include "base/SafeWrite.h"
#include "marketdata/CsvImport.h"
#include "marketdata/CsvText.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli import-csv [--date-order dmy|mdy] [--] IN.csv OUT.DAT\n"
    "\n"
    "Converts a CSV file of daily bars into an ORVANT market file. IN.csv \"-\" reads standard\n"
    "input; at most 1 GiB is read, in UTF-8, UTF-16 or UTF-32.\n"
    "\n"
    "IN.csv needs a header naming the columns Date, Open, High, Low and Close, in any order\n"
    "and letter case (Adj Close and Volume may be there and are not used), or the bracketed\n"
    "style <TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>; fields separated by\n"
    "commas, semicolons or tabs. Dates as YYYY-MM-DD, YYYYMMDD, or day, month and a four-digit\n"
    "year separated by /, . or -, in either order: a day above 12 in the file tells the\n"
    "order, and where none does, --date-order says it (dmy: day first, mdy: month first).\n"
    "Numbers with a decimal point and thousands commas (1,234.50) or with a decimal comma and\n"
    "thousands points (1.234,50), one form in the whole file; never hexadecimal.\n"
    "\n"
    "The bars are sorted by date; of rows with the same date the last one is kept. Rows with\n"
    "a missing price, a price not above 0 or a high below the low are dropped and reported\n"
    "with their line numbers. Market files write the year with two digits, so only the most\n"
    "recent century of the file is kept. OUT.DAT is replaced whole or not at all.\n"
    "\n"
    "Exit status: 0 when OUT.DAT was written, 1 when nothing could be converted or written,\n"
    "2 on a usage error.\n";

// 1 << 30 is 1073741824 bytes, the 1 GiB of the usage text, which has to change with it.
constexpr std::size_t kMaxInput = std::size_t{1} << 30;

// The CSV bytes of a regular file, or of standard input for "-", at most kMaxInput bytes.
std::optional<Problem> ReadInput(const std::string& path, const std::string& in, std::string& bytes) {
  if (path != "-") return ReadCsvFile(path, bytes);
  return ReadAtMost(STDIN_FILENO, kMaxInput, bytes, in);
}

struct Invocation {
  std::vector<std::string> files;
  CsvReadOptions options;
  OptionsParse parse;
};

Invocation ReadArgs(const Args& args) {
  Invocation call;
  OptionRules rules;
  // Only a lone --help asks for the usage; beside other arguments it gets no special reading and,
  // met as an option, is unknown.
  rules.help = OptionRules::Help::Alone;
  rules.quoteUnknown = true;
  // Both takers write into call while ParseOptions runs; "-" by itself reaches files, as the
  // default rules do not count it as an option.
  call.parse = ParseOptions(args, {DateOrderOption(call.options.dateOrder, "--date-order needs dmy or mdy")},
                            Collected(call.files), rules);
  // Help leaves files empty and lands here too, but Refuse changes only a parse still at Run, so
  // neither help nor an earlier error is overwritten. "-" is accepted as input only.
  if (call.files.size() != 2 || call.files[0].empty() || call.files[1].empty() || call.files[1] == "-")
    call.parse.Refuse("expected IN.csv and OUT.DAT");
  return call;
}

}  // namespace

int ImportCsvCommand(const Args& args) {
  const Invocation call = ReadArgs(args);
  if (call.parse.outcome == OptionsParse::Outcome::Help) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (call.parse.outcome == OptionsParse::Outcome::UsageError) {
    std::fprintf(stderr, "orvant-cli import-csv: %s\n%s", call.parse.error.c_str(), kUsage);
    return kExitUsage;
  }
  const std::string& input = call.files[0];
  const std::string in = input == "-" ? "standard input" : input;
  const std::string& out = call.files[1];
  std::string csv;
  if (const std::optional<Problem> problem = ReadInput(input, in, csv)) {
    std::fprintf(stderr, "%s\n", ProblemText(*problem).c_str());
    return kExitRefused;
  }
  const CsvImportResult result = ConvertCsv(csv, in, call.options);
  // Told before the result is tested, so the dropped rows are reported also when the conversion is
  // refused.
  for (const std::string& note : LeftOutNotes(result.leftOut))
    std::fprintf(stderr, "%s: %s\n", in.c_str(), note.c_str());
  if (!result.ok()) {
    std::string text = ProblemText(*result.read.refusal);
    if (result.read.needsDateOrder) text += "; give --date-order dmy (day first) or --date-order mdy (month first)";
    std::fprintf(stderr, "%s; %s was not written.\n", text.c_str(), out.c_str());
    return kExitRefused;
  }
  // One writer at a time: an add-bar at work on OUT.DAT finishes first.
  WriterLock lock;
  // Taken only after the reading and converting, so others are not held up while standard input is
  // still coming in. Only Busy stops the command; any other outcome goes on to the write.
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
