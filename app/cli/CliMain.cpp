/*
 * Runs one command of the tool and turns its outcome into the exit status. CliProcessMain prepares
 * the process, calls CliMain inside its exception handlers and then closes standard output.
 * CliMain answers help and version itself, and otherwise looks the first argument up in a table
 * and passes on the rest. Standard output is closed before CliProcessMain returns, so nothing may
 * print to it afterwards.
 */
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <vector>

#include "app/cli/Commands.h"
#include "base/ProgramLocale.h"
#include "base/TerminationSignals.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli COMMAND [OPTIONS]...\n"
    "\n"
    "The headless tool of ORVANT, for scripts and for checking results.\n"
    "\n"
    "Commands:\n"
    "  analyze     run the analysis on market files: load, indicators, correlation,\n"
    "              neural nets, report files and basic reports\n"
    "  graph       render the market graph or the correlation chart to a picture\n"
    "  chart       draw a market's whole history as a chart picture: candles,\n"
    "              indicator panes, the verdicts through time\n"
    "  add-bar     add one daily bar to a market file\n"
    "  train       train the neural network of markets and write their network files\n"
    "  import-csv  convert a CSV file of daily bars into a market file\n"
    "  sample      write a ready workspace of synthetic markets\n"
    "  backtest    a walk-forward test of the basic report's verdicts on market files\n"
    "  update      merge new daily bars from CSV exports or a price source into market files\n"
    "\n"
    "Options of every command: --help. Global: --version.\n"
    "Exit status: 0 on success, 1 when work was refused or partly failed, 2 on a usage error.\n";

}  // namespace

int CliMain(const Args& args) {
  if (args.empty()) {
    // Called without a command the text is an error and goes to standard error; asked for with
    // --help it is a result and goes to standard output.
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "--version") {
    std::printf("orvant-cli %s\n", ORVANT_VERSION);
    return kExitOk;
  }
  // A new command needs an entry here and a line in kUsage; neither is derived from the other.
  static const std::map<std::string, int (*)(const Args&)> commands = {
      {"analyze", AnalyzeCommand},   {"graph", GraphCommand},          {"add-bar", AddBarCommand},
      {"train", TrainCommand},       {"import-csv", ImportCsvCommand}, {"sample", SampleCommand},
      {"backtest", BacktestCommand}, {"chart", ChartCommand},          {"update", UpdateCommand},
  };
  const auto found = commands.find(command);
  if (found == commands.end()) {
    std::fprintf(stderr, "orvant-cli: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return kExitUsage;
  }
  // Every command takes relative paths from the working directory. One deeper than PATH_MAX has
  // no name the system can give, yet it serves paths that are absolute (and relative ones
  // opened from it): only where a relative path must be made absolute is its length refused.
  std::vector<char> cwd(PATH_MAX + 1);
  // Checked only after the command is known, so help, the version and an unknown name do not
  // depend on the directory. A failure such as a directory that has been removed ends the run
  // here.
  if (::getcwd(cwd.data(), cwd.size()) == nullptr && errno != ERANGE && errno != ENAMETOOLONG) {
    std::fprintf(stderr, "orvant-cli: the working directory cannot be used: %s.\n", std::strerror(errno));
    return kExitRefused;
  }
  // The command's own name is dropped, so a command sees only its options and files.
  return found->second(Args(args.begin() + 1, args.end()));
}

int CliProcessMain(const Args& args) {
  // These come before CliMain so that they are in force for all of a command's work.
  UseProgramLocale();
  IgnoreWriteSignals();
  EndOnTerminationSignals();
  int status = kExitRefused;
  try {
    status = CliMain(args);
  } catch (const std::bad_alloc&) {
    // A caught exception still goes on to the flush below, so output already buffered is not
    // dropped unreported.
    std::fputs("orvant-cli: out of memory; the command was stopped.\n", stderr);
    status = kExitRefused;
  } catch (const std::filesystem::filesystem_error& error) {
    std::fprintf(stderr, "orvant-cli: %s.\n", error.what());
    status = kExitRefused;
  }
  // The results are written only when standard output takes the last of them.
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  // Saved at once, because fclose may overwrite errno before the message is made.
  const int flushError = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (!flushed || !closed) {
    std::fprintf(stderr, "orvant-cli: could not write standard output: %s.\n",
                 std::strerror(!flushed ? flushError : errno));
    // Only a success is turned into a failure; a command that ended with a usage error keeps
    // status 2.
    if (status == kExitOk) status = kExitRefused;
  }
  return status;
}
