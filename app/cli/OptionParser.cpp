/*
 * Reads a command line in one pass over a table of options. OptionReader sorts each argument into
 * operand, flag, valued option or extra option and hands its text to a taker, whose returned text
 * goes through Fail to OptionsParse::Refuse; the first non-empty one ends the loop. Takers write
 * into the caller's variables by reference, so values read before an error stay set and callers
 * must look at the outcome first. The functions at the end turn an outcome other than Run into
 * printed text and an exit status.
 */
#include "app/cli/OptionParser.h"

#include <cstdio>
#include <utility>

CliOption ValueOption(std::string name, TakeArgument take, std::string noValue) {
  return {std::move(name), std::move(take), false, std::move(noValue)};
}

CliOption StoredOption(std::string name, std::string& value, std::string noValue) {
  return ValueOption(
      std::move(name),
      [&value](const std::string& given) {
        value = given;
        return std::string();
      },
      std::move(noValue));
}

CliOption FlagOption(std::string name, bool& set) {
  return {std::move(name),
          [&set](const std::string&) {
            set = true;
            return std::string();
          },
          true,
          {}};
}

TakeArgument Collected(Args& into) {
  // Never refuses, so counting the operands is left to the command.
  return [&into](const std::string& operand) {
    into.push_back(operand);
    return std::string();
  };
}

int TakeOptionValue(const Args& args, std::size_t at, const std::string& name, std::string& value, std::string& error) {
  const std::string& arg = args[at];
  // name must already be known to start arg, as Names makes sure for table options. With name
  // "--out", "--out=a.png" has "=" at 5 and gives "a.png"; "--out=" gives an empty value, which
  // counts as one.
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return 1;
  }
  if (at + 1 >= args.size()) {
    error = "option " + name + " needs a value";
    return -1;
  }
  // The next argument is taken whatever it looks like, even "--" or another option.
  value = args[at + 1];
  return 2;
}

void OptionsParse::Refuse(std::string problem) {
  // An empty text is what a taker returns on success, so its result can be passed in untested.
  if (problem.empty() || outcome != Outcome::Run) return;
  outcome = Outcome::UsageError;
  error = std::move(problem);
}

namespace {

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Whether `arg` is the option `name`, alone or with "=VALUE".
bool Names(const std::string& arg, const std::string& name) {
  // The character after the name decides, so "--database" is not taken for "--data".
  return arg.compare(0, name.size(), name) == 0 && (arg.size() == name.size() || arg[name.size()] == '=');
}

class OptionReader {
 public:
  OptionReader(const Args& args, const std::vector<CliOption>& options, const TakeArgument& operand,
               const OptionRules& rules)
      : args_(args), options_(options), operand_(operand), rules_(rules) {}

  OptionsParse Read() {
    if (AsksForHelp()) {
      result_.outcome = OptionsParse::Outcome::Help;
      return result_;
    }
    bool optionsEnded = false;
    // The index is a member because Valued and Extra move it past the arguments they consume.
    for (at_ = 0; at_ < args_.size() && result_.outcome == OptionsParse::Outcome::Run; ++at_) {
      const std::string& arg = args_[at_];
      // Tested first, so that after the first "--" everything is an operand, a second "--"
      // included.
      if (optionsEnded)
        Fail(operand_(arg));
      else if (arg == "--")
        optionsEnded = true;
      else if (rules_.help == OptionRules::Help::AsMet && IsHelp(arg))
        result_.outcome = OptionsParse::Outcome::Help;
      else if (!IsOptionWord(arg))
        Fail(operand_(arg));
      else
        Option(arg);
    }
    return result_;
  }

 private:
  // Help asked for before the reading, where the rules look for it there.
  bool AsksForHelp() const {
    if (rules_.help == OptionRules::Help::Alone) return args_.size() == 1 && IsHelp(args_[0]);
    if (rules_.help != OptionRules::Help::BeforeOptionsEnd) return false;
    for (const std::string& arg : args_) {
      if (arg == "--") break;
      if (IsHelp(arg)) return true;
    }
    return false;
  }

  // By rule, "-5" is an option under Dash but an operand under DoubleDash, and "-" is an option
  // only under DashAndLoneDash.
  bool IsOptionWord(const std::string& arg) const {
    switch (rules_.words) {
      case OptionRules::Words::Dash:
        return arg.size() > 1 && arg[0] == '-';
      case OptionRules::Words::DashAndLoneDash:
        return !arg.empty() && arg[0] == '-';
      case OptionRules::Words::DoubleDash:
        break;
    }
    return arg.compare(0, 2, "--") == 0;
  }

  void Fail(std::string error) { result_.Refuse(std::move(error)); }

  std::string Unknown(const std::string& arg) const {
    return rules_.quoteUnknown ? "unknown option '" + arg + "'" : "unknown option " + arg;
  }

  const CliOption* Find(const std::string& arg) const {
    for (const CliOption& option : options_)
      if (Names(arg, option.name)) return &option;
    return nullptr;
  }

  void Option(const std::string& arg) {
    const CliOption* option = Find(arg);
    if (option == nullptr)
      Extra(arg);
    else if (option->flag)
      Flag(arg, *option);
    else
      Valued(*option);
  }

  void Flag(const std::string& arg, const CliOption& option) {
    if (arg == option.name)
      Fail(option.take({}));
    else if (rules_.flagValueUnknown)
      Fail(Unknown(arg));
    else
      Fail("option " + option.name + " takes no value");
  }

  void Valued(const CliOption& option) {
    std::string value, error;
    const int taken = TakeOptionValue(args_, at_, option.name, value, error);
    if (taken < 0) {
      Fail(option.noValue.empty() ? error : option.noValue);
      return;
    }
    // The loop itself steps over one argument, so only the rest is added: a value in an argument
    // of its own takes 2 and moves the index by 1.
    at_ += static_cast<std::size_t>(taken) - 1;
    Fail(option.take(value));
  }

  void Extra(const std::string& arg) {
    std::string error;
    // Without an extra parser the count is 0, which makes the option unknown.
    const int taken = rules_.extra ? rules_.extra(args_, at_, error) : 0;
    if (taken < 0)
      Fail(error);
    else if (taken == 0)
      Fail(Unknown(arg));
    else
      at_ += static_cast<std::size_t>(taken) - 1;
  }

  const Args& args_;
  const std::vector<CliOption>& options_;
  const TakeArgument& operand_;
  const OptionRules& rules_;
  std::size_t at_ = 0;
  OptionsParse result_;
};

}  // namespace

OptionsParse ParseOptions(const Args& args, const std::vector<CliOption>& options, const TakeArgument& operand,
                          const OptionRules& rules) {
  return OptionReader(args, options, operand, rules).Read();
}

int ParseOutcomeStatus(const OptionsParse& parse, const char* command, const char* usage) {
  if (parse.outcome == OptionsParse::Outcome::Help) {
    std::fputs(usage, stdout);
    return kExitOk;
  }
  // Reached for Run as well, which would print an empty error, so callers test the outcome before.
  std::fprintf(stderr, "orvant-cli %s: %s\n\n%s", command, parse.error.c_str(), usage);
  return kExitUsage;
}

int ParseOutcomeTryHelp(const OptionsParse& parse, const char* command, const char* usage) {
  if (parse.outcome == OptionsParse::Outcome::Help) {
    std::fputs(usage, stdout);
    return kExitOk;
  }
  return TryHelpUsageError(command, parse.error);
}

int TryHelpUsageError(const char* command, const std::string& problem) {
  std::fprintf(stderr, "orvant-cli %s: %s\nTry 'orvant-cli %s --help'.\n", command, problem.c_str(), command);
  return kExitUsage;
}
