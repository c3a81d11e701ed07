// orvant-cli train: trains the network of each market and writes its network file.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/NetTraining.h"
#include "app/cli/Commands.h"
#include "app/cli/OptionParser.h"
#include "app/cli/TrainingReport.h"
#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "platform/console/ConsolePlatform.h"

namespace {

// This is plain text: the sample rules, the 70/15/15 split and the defaults are not taken from the
// code that applies them, so a change there has to be repeated here.
const char kUsage[] =
    "usage: orvant-cli train --data DIR --nets DIR [--seed N] [--epochs N] FILE...\n"
    "\n"
    "Trains the neural network of each market file FILE of the data directory and\n"
    "writes NAME.NET (NAME being FILE up to its first \".\") into the nets directory,\n"
    "which is made when missing. An existing network file of the market is replaced.\n"
    "Beside it, NAME.NET.range records what the network saw: the first and last dates\n"
    "of its training and validation days, the seed and the settings (backtest\n"
    "--held-out reads it).\n"
    "\n"
    "Every day that has 60 accepted lines up to it and a later day is a sample: the\n"
    "nine network inputs of that day's analysis and the next day's move of the mid\n"
    "price. The samples are split in time order: the first 70% train, the next 15%\n"
    "decide when training stops, the last 15% are the test days of the figures.\n"
    "A market of fewer than 100 samples is refused; the others go on.\n"
    "\n"
    "  --seed N    the seed of the random start and order (default 1); the same\n"
    "              seed gives the same network file\n"
    "  --epochs N  the most passes over the training days (default 1000)\n"
    "\n"
    "A \"--\" ends the options: every argument after it is a FILE.\n"
    "\n"
    "Printed per market, of the network as read back from its file: the samples, the\n"
    "test root mean square error of the network's forecast and of \"no change\" in\n"
    "the file's price unit, and the share of test days whose direction it got right.\n"
    "For comparison it also prints the error of the plain rule \"the next mid price\n"
    "is today's close\".\n"
    "\n"
    "Exit status: 0 when every market was trained, 1 when one was refused, 2 on a\n"
    "usage error.\n";

int Usage(const std::string& problem) { return TryHelpUsageError("train", problem); }

bool ParseCount(const std::string& text, unsigned long long& value) {
  // The digits-only test refuses signs, spaces and decimals. Nineteen digits are at most
  // 9999999999999999999, below the 64-bit limit of 18446744073709551615, so the conversion cannot
  // overflow there. A number of twenty digits is refused even if it would fit, and leading zeros
  // count as digits.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const char* end = nullptr;
  value = ParseULong(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Filled by ParseArgs through references held in the option handlers, so it has to stay in place
// while the parse runs.
struct TrainArgs {
  std::string dataDir, netsDir;
  TrainingOptions options;
  Args files;
};

// The option `name` of a whole number from `low` to `high`, handed to `keep`; `problem` is the
// error when the number is missing or not such a number.
template <typename Keep>
CliOption CountOption(const char* name, const char* problem, unsigned long long low, unsigned long long high,
                      Keep keep) {
  // The handler copies the pointer `problem`, not its text, so callers must pass a string that
  // lives as long as the option, such as a literal.
  return ValueOption(
      name,
      [=](const std::string& value) {
        unsigned long long number = 0;
        // The tests run left to right: the range is looked at only once ParseCount has set the
        // number, and `keep` sees only numbers within the range.
        if (!ParseCount(value, number) || number < low || number > high) return std::string(problem);
        keep(number);
        return std::string();
      },
      problem);
}

// Fills `out`; the parse, whose error is a usage problem.
OptionsParse ParseArgs(const Args& args, TrainArgs& out) {
  // The upper limit excludes nothing here; the length test in ParseCount is what bounds a seed.
  const CliOption seed = CountOption("--seed", "--seed needs a whole number", 0, ULLONG_MAX,
                                     [&out](unsigned long long number) { out.options.seed = number; });
  // The limit of 1000000 also keeps the cast to int free of loss.
  const CliOption epochs =
      CountOption("--epochs", "--epochs needs a whole number from 1 to 1000000", 1, 1000000,
                  [&out](unsigned long long number) { out.options.epochs = static_cast<int>(number); });
  OptionRules rules;
  rules.help = OptionRules::Help::BeforeOptionsEnd;
  rules.words = OptionRules::Words::DoubleDash;
  rules.quoteUnknown = true;
  OptionsParse parse = ParseOptions(args,
                                    {StoredOption("--data", out.dataDir, "--data needs a directory"),
                                     StoredOption("--nets", out.netsDir, "--nets needs a directory"), seed, epochs},
                                    Collected(out.files), rules);
  // These checks wait until the parse is over because the options and files may come in any order.
  // A value counts as given when its stored text is not empty.
  if (out.dataDir.empty()) parse.Refuse("--data DIR is required");
  if (out.netsDir.empty()) parse.Refuse("--nets DIR is required");
  if (out.files.empty()) parse.Refuse("no market FILE given");
  return parse;
}

}  // namespace

int TrainCommand(const Args& args) {
  TrainArgs parsed;
  const OptionsParse parse = ParseArgs(args, parsed);
  if (parse.outcome != OptionsParse::Outcome::Run) return ParseOutcomeTryHelp(parse, "train", kUsage);
  std::error_code ec;
  // A wrong data directory is a usage error and is found before the nets directory is made, so a
  // mistyped command leaves no new directory behind.
  if (!std::filesystem::is_directory(parsed.dataDir, ec)) return Usage("'" + parsed.dataDir + "' is not a directory");
  std::filesystem::create_directories(parsed.netsDir, ec);
  // The test is whether the directory is there now, not what the creation reported, so one that
  // already existed passes. The error_code overloads keep a file system failure from throwing.
  if (!std::filesystem::is_directory(parsed.netsDir, ec)) {
    std::fprintf(stderr, "orvant-cli train: cannot make the nets directory '%s'\n", parsed.netsDir.c_str());
    return kExitRefused;
  }

  ProgramState state;
  ConsolePlatform platform;
  TWindow owner(state, platform, std::string(kDefaultCaption));
  // Once a market is refused the status stays kExitRefused; a later market that succeeds does not
  // reset it.
  int status = kExitOk;
  for (const std::string& file : parsed.files) {
    const MarketTraining training = TrainMarket(parsed.dataDir, parsed.netsDir, file, parsed.options);
    if (!training.ok) {
      owner.ShowProblems(training.problems);
      std::fprintf(stderr, "orvant-cli train: %s: %s\n", file.c_str(), training.message.c_str());
      status = kExitRefused;
      // A refused market gets no summary, and the loop goes on with the next file.
      continue;
    }
    std::fputs(TrainingSummary(file, training).c_str(), stdout);
    // Flushed per market so that finished results show before the next training starts, and keep
    // their order with the errors on standard error.
    std::fflush(stdout);
  }
  return status;
}
