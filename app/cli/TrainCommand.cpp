// orvant-cli train: trains the network of each market and writes its network file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/NetTraining.h"
#include "app/cli/Commands.h"
#include "app/cli/TrainingReport.h"
#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "platform/console/ConsolePlatform.h"

namespace {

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

int Usage(const std::string& problem) {
  std::fprintf(stderr, "orvant-cli train: %s\nTry 'orvant-cli train --help'.\n", problem.c_str());
  return kExitUsage;
}

bool ParseCount(const std::string& text, unsigned long long& value) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const char* end = nullptr;
  value = ParseULong(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

struct TrainArgs {
  std::string dataDir, netsDir;
  TrainingOptions options;
  Args files;
};

// Fills `out`; returns a usage problem, or empty when the arguments are sound.
std::string ParseArgs(const Args& args, TrainArgs& out) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    unsigned long long number = 0;
    if (optionsEnded) {
      out.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--data" || arg == "--nets") {
      if (!hasValue) return arg + " needs a directory";
      (arg == "--data" ? out.dataDir : out.netsDir) = args[++i];
    } else if (arg == "--seed") {
      if (!hasValue || !ParseCount(args[++i], number)) return "--seed needs a whole number";
      out.options.seed = number;
    } else if (arg == "--epochs") {
      if (!hasValue || !ParseCount(args[++i], number) || number == 0 || number > 1000000)
        return "--epochs needs a whole number from 1 to 1000000";
      out.options.epochs = static_cast<int>(number);
    } else if (arg.rfind("--", 0) == 0) {
      return "unknown option '" + arg + "'";
    } else {
      out.files.push_back(arg);
    }
  }
  if (out.dataDir.empty()) return "--data DIR is required";
  if (out.netsDir.empty()) return "--nets DIR is required";
  if (out.files.empty()) return "no market FILE given";
  return {};
}

}  // namespace

int TrainCommand(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  TrainArgs parsed;
  const std::string problem = ParseArgs(args, parsed);
  if (!problem.empty()) return Usage(problem);
  std::error_code ec;
  if (!std::filesystem::is_directory(parsed.dataDir, ec)) return Usage("'" + parsed.dataDir + "' is not a directory");
  std::filesystem::create_directories(parsed.netsDir, ec);
  if (!std::filesystem::is_directory(parsed.netsDir, ec)) {
    std::fprintf(stderr, "orvant-cli train: cannot make the nets directory '%s'\n", parsed.netsDir.c_str());
    return kExitRefused;
  }

  ProgramState state;
  ConsolePlatform platform;
  TWindow owner(state, platform, std::string(kDefaultCaption));
  int status = kExitOk;
  for (const std::string& file : parsed.files) {
    const MarketTraining training = TrainMarket(parsed.dataDir, parsed.netsDir, file, parsed.options);
    if (!training.ok) {
      owner.ShowProblems(training.problems);
      std::fprintf(stderr, "orvant-cli train: %s: %s\n", file.c_str(), training.message.c_str());
      status = kExitRefused;
      continue;
    }
    std::fputs(TrainingSummary(file, training).c_str(), stdout);
    std::fflush(stdout);
  }
  return status;
}
