#pragma once
// The one reader of the arguments of every orvant-cli command: a command lists its options in a
// small table, and the reader takes each argument in order, an option by its entry and any other
// argument as an operand. An option's value follows it ("--name VALUE") or is written into it
// ("--name=VALUE"); "--" ends the options. The reading stops at the first error.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/cli/Commands.h"

// Takes an option's value (empty for a flag) or an operand; returns what was wrong with it,
// empty when it was taken.
using TakeArgument = std::function<std::string(const std::string& value)>;

struct CliOption {
  std::string name;  // "--data"
  TakeArgument take;
  bool flag = false;    // takes no value
  std::string noValue;  // the error when no value follows; empty for "option NAME needs a value"
};

// An option of a value, taken by `take`.
CliOption ValueOption(std::string name, TakeArgument take, std::string noValue = {});
// An option whose value is kept as it is in `value`.
CliOption StoredOption(std::string name, std::string& value, std::string noValue = {});
// An option of no value that sets `set`.
CliOption FlagOption(std::string name, bool& set);
// Operands kept in order in `into`.
TakeArgument Collected(Args& into);

// An option read by a function of its own rather than by a table: called with the arguments and
// the index of an option the table does not hold; returns how many arguments it took (0 when the
// option is not its own), or -1 with `error` set.
using ExtraOptionParser = std::function<int(const Args& args, std::size_t at, std::string& error)>;

// How a command reads its arguments where the commands differ.
struct OptionRules {
  // Where --help and -h ask for the usage text: as the reading meets them; anywhere before a
  // "--" even as an option's value; or only as the one argument.
  enum class Help { AsMet, BeforeOptionsEnd, Alone };
  // Which arguments are options: those that begin with "-" but "-" itself (standard input),
  // those that begin with "-", or only those that begin with "--" (a price may be negative).
  enum class Words { Dash, DashAndLoneDash, DoubleDash };
  Help help = Help::AsMet;
  Words words = Words::Dash;
  bool quoteUnknown = false;      // "unknown option '--x'" rather than "unknown option --x"
  bool flagValueUnknown = false;  // "--flag=VALUE" is an unknown option rather than one that takes no value
  ExtraOptionParser extra;        // reads the options the table does not hold
};

struct OptionsParse {
  enum class Outcome { Run, Help, UsageError };
  Outcome outcome = Outcome::Run;
  std::string error;  // what was wrong, for a usage error

  // Makes `problem` the usage error, unless it is empty or the parse ended already: the first
  // problem is the one told.
  void Refuse(std::string problem);
};

// Reads `args` by `options` and `rules`, each argument that is no option by `operand`.
OptionsParse ParseOptions(const Args& args, const std::vector<CliOption>& options, const TakeArgument& operand,
                          const OptionRules& rules = {});

// The value of the option at `args[at]`, written "--name VALUE" or "--name=VALUE" (`name` is the
// part before any "="): returns how many arguments the option takes, 1 or 2, or -1 with `error`
// set when no value follows.
int TakeOptionValue(const Args& args, std::size_t at, const std::string& name, std::string& value, std::string& error);

// What `orvant-cli COMMAND` does when the parse did not end in Run: the usage on standard output
// for help, or the error and the usage on standard error; returns the exit status.
int ParseOutcomeStatus(const OptionsParse& parse, const char* command, const char* usage);
// The same, but a usage error is followed by "Try 'orvant-cli COMMAND --help'." instead of the
// usage.
int ParseOutcomeTryHelp(const OptionsParse& parse, const char* command, const char* usage);
// Says the usage error `problem` of `command` as ParseOutcomeTryHelp does; returns the exit status.
int TryHelpUsageError(const char* command, const std::string& problem);
