// orvant-cli add-bar: adds one daily bar to a market file through the same add operation as the
// "Add Daily Data" dialog, for scripts.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/cli/Commands.h"
#include "app/cli/OptionParser.h"
#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/NewBar.h"
#include "platform/console/ConsolePlatform.h"

namespace {

// The exit statuses promised at the end are what AddBarCommand returns, and the price and date
// forms are those of ParsePrice and ParseDate, so text and code have to change together.
const char kUsage[] =
    "usage: orvant-cli add-bar --data DIR FILE DATE OPEN HIGH LOW CLOSE\n"
    "\n"
    "Adds one daily bar to the market file FILE of the data directory DIR, as the\n"
    "\"Add Daily Data\" dialog does: a bar of the same date takes the new prices, a\n"
    "bar between two dates goes between them, a later one is appended; a date\n"
    "before the file's last 60 lines is refused. The file is written again safely:\n"
    "on any failure it stays exactly as it was.\n"
    "\n"
    "  DATE    the date number yymmdd, digits only (for example 930615)\n"
    "  OPEN HIGH LOW CLOSE\n"
    "          the prices in the file's own unit, as decimal numbers: digits with at\n"
    "          most one point (12.5)\n"
    "\n"
    "A \"--\" ends the options: the arguments after it are FILE, DATE and the prices.\n"
    "\n"
    "The bar is refused when its date is not a day of the calendar, a price is not\n"
    "above 0, the high is below the low, the open or the close is outside the bar,\n"
    "or its line would be longer than 78 characters. A market file that the merge\n"
    "would damage is refused and left as it is: a line of its last 60 that is longer\n"
    "than 78 characters or is not a daily bar (a heading, text, fields separated by\n"
    "commas, tabs or backslashes). Lines the merge does not change are written back\n"
    "as they were, extra fields (a volume column) included.\n"
    "\n"
    "Exit status: 0 when the bar was added, 1 when it was refused, 2 on a usage\n"
    "error (also a DATE or a price that is not a number).\n";

int Usage(const std::string& problem) { return TryHelpUsageError("add-bar", problem); }

bool ParseDate(const std::string& text, std::uint32_t& date) {
  // Ten digits are let through because the largest 32-bit value, 4294967295, has ten; a longer
  // text is refused before it is converted.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long value = ParseULong(text.c_str());
  // Ten digits can still reach 9999999999, which the cast below would cut to another number
  // without a word. Whether the number is a day of the calendar is not asked here: 999999 passes.
  if (value > UINT32_MAX) return false;
  date = static_cast<std::uint32_t>(value);
  return true;
}

// A price is a plain decimal number: digits with at most one point.
bool ParsePrice(const std::string& text, float& price) {
  // Tested before converting, so "-1.5" or "12x" fails as a whole instead of being read in part,
  // and the price is left untouched.
  if (!IsPlainDecimal(text)) return false;
  price = static_cast<float>(ParseDouble(text.c_str()));
  return true;
}

// What the file did with the bar, for each outcome in which it took it (Added).
constexpr std::pair<AddOutcome, const char*> kAddedTexts[] = {
    {AddOutcome::Replaced, "replaced the bar of the same date"},
    {AddOutcome::Inserted, "inserted"},
    {AddOutcome::Appended, "appended"},
    {AddOutcome::OnlyBar, "added as the only bar"},
};

const char* Outcome(AddOutcome outcome) {
  for (const auto& [added, text] : kAddedTexts)
    if (added == outcome) return text;
  // Reached only by an outcome without a row in kAddedTexts. A new outcome that counts as added
  // needs its own row there, or it is told as this one.
  return "added as the only bar";
}

}  // namespace

// Checks all arguments first, and each fault there ends in a usage error before the market file is
// touched. Only then does it build a program state, put the market name and the bar where
// AddNewData expects them, and turn the outcome into the exit status.
int AddBarCommand(const Args& args) {
  std::string dataDir;
  // Tells a missing option from an empty one: without --data the message says it is required,
  // while an empty value is told as not being a directory.
  bool haveData = false;
  Args positional;
  const CliOption data = ValueOption(
      "--data",
      [&](const std::string& value) {
        dataDir = value;
        haveData = true;
        return std::string();
      },
      "--data needs a directory");
  OptionRules rules;
  rules.words = OptionRules::Words::DoubleDash;  // "-1.5" is a price, told as one
  rules.quoteUnknown = true;
  const OptionsParse parse = ParseOptions(args, {data}, Collected(positional), rules);
  if (parse.outcome != OptionsParse::Outcome::Run) return ParseOutcomeTryHelp(parse, "add-bar", kUsage);
  if (!haveData) return Usage("--data DIR is required");
  if (positional.size() != 6) return Usage("expected FILE DATE OPEN HIGH LOW CLOSE");
  // The error code keeps is_directory from throwing; a path that cannot be examined counts as no
  // directory.
  std::error_code ec;
  if (dataDir.empty() || !std::filesystem::is_directory(dataDir, ec))
    return Usage("'" + dataDir + "' is not a directory");

  // Held by a unique_ptr because the state takes ownership of it further down; a usage error
  // before that frees it.
  auto bar = std::make_unique<DataList>();
  if (!ParseDate(positional[1], bar->date)) return Usage("DATE '" + positional[1] + "' is not a date number");
  // In the order of the command line, so that arguments 2 to 5 land in open, high, low and close.
  // Another order here would swap prices without any error.
  float* prices[] = {&bar->open, &bar->high, &bar->low, &bar->close};
  for (int i = 0; i < 4; ++i)
    if (!ParsePrice(positional[2 + i], *prices[i]))
      return Usage("price '" + positional[2 + i] + "' is not a decimal number (digits with at most one point)");

  // The window is built on the state and the platform, so both are declared before it and
  // destroyed after it.
  ProgramState state;
  ConsolePlatform platform;
  TWindow owner(state, platform, std::string(kDefaultCaption));
  state.Base_Path = CurrentDirectory();
  // Made absolute so that the path still holds if another directory becomes current later.
  state.paths.dataDir = std::filesystem::absolute(dataDir, ec).string();
  state.MarketName = positional[0];
  state.NewData = std::move(bar);
  // Copied before the call, so that the closing message does not depend on the state still holding
  // the bar afterwards.
  const unsigned long date = state.NewData->date;
  const AddResult result = AddNewData(state, platform);
  // Shown whatever the outcome; a bar that was added can come with problems too.
  owner.ShowProblems(result.problems);
  // Where the desktop program's text does not say why, the command line adds it.
  for (const Problem& problem : result.problems)
    if ((problem.kind == ProblemKind::ImproperFileName || problem.kind == ProblemKind::BeforeWindow) &&
        !problem.detail.empty())
      std::fprintf(stderr, "orvant-cli add-bar: %s\n", problem.detail.c_str());
  const AddOutcome outcome = result.outcome;
  // The outcome alone decides the status, not the presence of problems.
  if (!Added(outcome)) return kExitRefused;
  // The result goes to standard output, apart from the details on standard error, for example
  // "SP.DAT: 930615 appended".
  std::printf("%s: %lu %s\n", positional[0].c_str(), date, Outcome(outcome));
  return kExitOk;
}
