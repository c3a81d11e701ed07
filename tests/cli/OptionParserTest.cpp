#include "app/cli/OptionParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The commands' ways of reading their arguments that the table below tries.
enum class Way { Road, Train, Import, Update };

OptionRules RulesOf(Way way) {
  OptionRules rules;
  if (way != Way::Road) rules.quoteUnknown = true;
  if (way == Way::Train) {
    rules.help = OptionRules::Help::BeforeOptionsEnd;
    rules.words = OptionRules::Words::DoubleDash;
  }
  if (way == Way::Import) rules.help = OptionRules::Help::Alone;
  if (way == Way::Update) {
    rules.words = OptionRules::Words::DashAndLoneDash;
    rules.flagValueUnknown = true;
  }
  return rules;
}

Args Split(const std::string& line) {
  Args args;
  std::istringstream words(line);
  for (std::string word; words >> word;) args.push_back(word == "''" ? "" : word);
  return args;
}

// The parse of `line`, and what its options and operands took, as one line.
std::string Parse(Way way, const std::string& line) {
  std::string data, nets, sizes;
  bool log = false;
  Args operands;
  const std::vector<CliOption> options = {
      StoredOption("--data", data), StoredOption("--nets", nets, "--nets needs a directory"), FlagOption("--log", log),
      ValueOption("--size", [&](const std::string& value) {
        if (value != "2x2") return "bad size '" + value + "'";
        sizes += value;
        return std::string();
      })};
  OptionRules rules = RulesOf(way);
  rules.extra = [&](const Args& args, std::size_t at, std::string& error) {
    if (args[at] != "--pair") return 0;
    if (at + 2 >= args.size()) {
      error = "--pair needs two values";
      return -1;
    }
    operands.push_back("pair:" + args[at + 1] + "+" + args[at + 2]);
    return 3;
  };
  const TakeArgument operand = [&](const std::string& arg) {
    if (arg.find('/') != std::string::npos) return "bad operand '" + arg + "'";
    operands.push_back(arg);
    return std::string();
  };
  const OptionsParse parse = ParseOptions(Split(line), options, operand, rules);
  if (parse.outcome == OptionsParse::Outcome::Help) return "help";
  if (parse.outcome == OptionsParse::Outcome::UsageError) return "error: " + parse.error;
  std::string taken = "data=" + data + " nets=" + nets + " log=" + (log ? "1" : "0") + " size=" + sizes + " [";
  for (std::size_t i = 0; i < operands.size(); ++i) taken += (i > 0 ? " " : "") + operands[i];
  return taken + "]";
}

TEST(OptionParser, ReadsEachArgumentByTheRulesOfItsCommand) {
  const struct {
    Way way;
    std::string args, parsed;
  } cases[] = {
      // Both forms of a value, operands anywhere, the last of an option counts.
      {Way::Road, "a --data d --nets=n b --data=e", "data=e nets=n log=0 size= [a b]"},
      {Way::Train, "--data=d --size 2x2 x", "data=d nets= log=0 size=2x2 [x]"},
      {Way::Road, "--data= --log", "data= nets= log=1 size= []"},
      // A value is the next argument whatever it looks like.
      {Way::Road, "--data --help", "data=--help nets= log=0 size= []"},
      {Way::Road, "--data -- x", "data=-- nets= log=0 size= [x]"},
      // "--" ends the options.
      {Way::Road, "a -- --data - --help", "data= nets= log=0 size= [a --data - --help]"},
      {Way::Update, "-- -", "data= nets= log=0 size= [-]"},
      // Which arguments are options.
      {Way::Road, "- ''", "data= nets= log=0 size= [- ]"},
      {Way::Update, "-", "error: unknown option '-'"},
      {Way::Road, "-5", "error: unknown option -5"},
      {Way::Train, "-5 - -x", "data= nets= log=0 size= [-5 - -x]"},
      {Way::Train, "--x", "error: unknown option '--x'"},
      {Way::Road, "--dataX d", "error: unknown option --dataX"},
      // A missing value, told as the option says or in the common words.
      {Way::Road, "--data", "error: option --data needs a value"},
      {Way::Train, "--nets", "error: --nets needs a directory"},
      {Way::Update, "x --nets=", "data= nets= log=0 size= [x]"},
      // A flag given a value.
      {Way::Road, "--log=1", "error: option --log takes no value"},
      {Way::Update, "--log=1", "error: unknown option '--log=1'"},
      // The first problem is the one told, and the reading stops there.
      {Way::Road, "--size 3x3 --bogus", "error: bad size '3x3'"},
      {Way::Road, "--bogus --size 3x3", "error: unknown option --bogus"},
      {Way::Road, "a/b --size 3x3", "error: bad operand 'a/b'"},
      {Way::Road, "--size=1x1 --help", "error: bad size '1x1'"},
      // Help where each command looks for it.
      {Way::Road, "--help --bogus", "help"},
      {Way::Road, "x -h", "help"},
      {Way::Road, "-- --help", "data= nets= log=0 size= [--help]"},
      {Way::Train, "--bogus --size 3x3 --help", "help"},
      {Way::Train, "--data --help", "help"},
      {Way::Train, "--data -- --help", "error: unknown option '--help'"},
      {Way::Import, "-h", "help"},
      {Way::Import, "--help x", "error: unknown option '--help'"},
      {Way::Import, "x -h", "error: unknown option '-h'"},
      // An option the table does not hold goes to the command's own reader.
      {Way::Road, "--pair a b c", "data= nets= log=0 size= [pair:a+b c]"},
      {Way::Road, "--pair a", "error: --pair needs two values"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.way, c.args), c.parsed) << c.args;
}

TEST(OptionParser, RefuseKeepsTheFirstProblem) {
  OptionsParse parse;
  parse.Refuse("");
  EXPECT_EQ(parse.outcome, OptionsParse::Outcome::Run);
  parse.Refuse("first");
  parse.Refuse("second");
  EXPECT_EQ(parse.outcome, OptionsParse::Outcome::UsageError);
  EXPECT_EQ(parse.error, "first");
  OptionsParse help;
  help.outcome = OptionsParse::Outcome::Help;
  help.Refuse("late");
  EXPECT_EQ(help.outcome, OptionsParse::Outcome::Help);
}

}  // namespace
