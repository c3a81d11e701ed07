/*
 * Lets the user choose market files, trains one network for each behind a progress dialog and
 * shows a table of the test errors. TrainNeuralNets gathers the trainable files, asks for the
 * choice and for leave to replace existing networks, and hands the choice to TrainMarkets. That
 * calls the trainer file by file and keeps the results in one vector, which feeds both the
 * progress text and the final table. A market that fails to train gets a row with its reason and
 * does not end the run.
 */
#include "analysis/TrainingJob.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/DirList.h"
#include "platform/Platform.h"

namespace {

// What the figures mean, in the words of the README.
constexpr char kMeaning[] =
    "Test-day figures (the last 15% of each market's days, never used in training): root mean square error "
    "of the forecast next-day move of the mid price, in the file's price unit. A network that beats \"no "
    "change\" but not \"the next mid is today's close\" shows no forecasting skill beyond that rule, and "
    "nothing here says that trading on the networks would earn anything.";

// The size test comes first so that the subtraction cannot wrap below zero. It also turns away a
// bare ".DAT", which has no name before the extension: 4 characters fail, the 5 of "A.DAT" pass.
bool IsMarketFile(const std::string& name) {
  if (name.size() <= 4) return false;
  const std::string_view extension = std::string_view(name).substr(name.size() - 4);
  // Folds only a to z, so the match does not depend on the locale.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::equal(extension.begin(), extension.end(), ".DAT", [&](char a, char b) { return upper(a) == b; });
}

std::string G(double value) { return FormatC("%.6g", value); }

// Why a market was not trained: the trainer's reason, then the reader's problems.
std::string NotTrained(const MarketTraining& training) {
  std::string text = "not trained: " + training.message;
  for (const std::string& problem : ProblemTexts(training.problems)) text += " (" + problem + ")";
  return text;
}

// The network files in `netsDir` that training `files` would replace.
std::vector<std::string> NetworksReplaced(const std::string& netsDir, const std::vector<std::string>& files) {
  std::vector<std::string> replaced;
  // With an error code exists does not throw; a path that cannot be examined counts as absent and
  // raises no question.
  std::error_code ec;
  for (const std::string& file : files) {
    // The cut is at the first point, not the last: "A.B.DAT" gives "A.NET". This must stay the
    // name the trainer writes, or the question would ask about the wrong files.
    const std::string net = file.substr(0, file.find('.')) + ".NET";
    if (std::filesystem::exists(std::filesystem::path(netsDir) / net, ec)) replaced.push_back(net);
  }
  return replaced;
}

// The question asked once before networks are replaced.
std::string ReplaceQuestion(const std::string& netsDir, const std::vector<std::string>& chosen,
                            const std::vector<std::string>& replaced) {
  constexpr std::size_t kNamed = 5;
  // A single chosen market is named. Otherwise the number counts the networks at stake, not the
  // markets chosen: ten chosen with three networks present ask about "3 markets".
  std::string text = chosen.size() == 1 ? "Replace the network of " + chosen.front() + "?"
                                        : "Replace the networks of " + std::to_string(replaced.size()) +
                                              (replaced.size() == 1 ? " market?" : " markets?");
  text += "\n\n" + std::string(replaced.size() == 1 ? "Its file" : "Their files") + " in " + netsDir + " (";
  for (std::size_t i = 0; i < replaced.size() && i < kNamed; ++i) text += (i > 0 ? ", " : "") + replaced[i];
  // With seven networks the text names the first five and closes the list with ", ...".
  if (replaced.size() > kNamed) text += ", ...";
  return text + ") will be written anew.";
}

}  // namespace

std::vector<std::string> TrainableFiles(const std::string& dataDir) {
  std::vector<std::string> files;
  for (const std::string& name : ListFiles(dataDir))
    if (IsMarketFile(name)) files.push_back(name);
  return files;
}

std::string TrainedLine(const TrainedMarket& market) {
  const MarketTraining& t = market.training;
  if (!t.ok) return market.file + ": " + NotTrained(t);
  return market.file + ": network " + G(t.figures.rmseNetwork) + ", no change " + G(t.figures.rmseNaive) +
         ", \"close\" rule " + G(t.figures.rmseClose);
}

TableView TrainingTable(const std::vector<TrainedMarket>& markets, bool stopped, std::size_t chosen) {
  TableView table;
  table.caption = "Training Results";
  table.headings = {"Market",          "Samples",     "Network",
                    "\"No change\"",   "Ratio",       "\"Next mid is today's close\"",
                    "Direction right", "Network file"};
  // Goes by position with the headings above, and each row below needs its eight cells in the same
  // order. "Direction right" is not numeric because its cell is a text such as "12 of 20 (60.0%)".
  table.numeric = {false, true, true, true, true, true, false, false};
  table.sortable = true;
  for (const TrainedMarket& market : markets) {
    const MarketTraining& t = market.training;
    if (!t.ok) {
      // Six empty cells keep the row at eight, so the reason lands under "Network file".
      table.rows.push_back({market.file, "", "", "", "", "", "", NotTrained(t)});
      continue;
    }
    const TestFigures& f = t.figures;
    // Multiplying by 100.0 first makes the division a floating-point one: 12 right of 20 days
    // gives 60.0. Without any direction days the share is 0.0 instead of a division by zero.
    const double share = f.directionDays > 0 ? 100.0 * static_cast<double>(f.directionRight) / f.directionDays : 0.0;
    // The ratio falls below 1 when the network errs less than "no change": 0.9 against 1.2 gives
    // 0.750. Where "no change" has no error at all the cell stays empty, since there is nothing to
    // divide by.
    table.rows.push_back({market.file, FormatC("%zu", f.samples), G(f.rmseNetwork), G(f.rmseNaive),
                          f.rmseNaive > 0 ? FormatC("%.3f", f.rmseNetwork / f.rmseNaive) : std::string(),
                          G(f.rmseClose), FormatC("%zu of %zu (%.1f%%)", f.directionRight, f.directionDays, share),
                          t.netFile});
  }
  table.note = kMeaning;
  if (stopped)
    table.note = "Stopped after " + std::to_string(markets.size()) + " of " + std::to_string(chosen) +
                 " markets; the networks written are kept. " + table.note;
  return table;
}

void TrainNeuralNets(TWindow& owner) {
  const ProgramState& state = owner.State();
  const std::string dataDir = DirectoryOf(state.Base_Path, state.paths.dataDir);
  TrainingChoice choice;
  choice.files = TrainableFiles(dataDir);
  // Tested before the empty list, so that a directory that cannot be listed is told as such and
  // not as one without market files.
  if (const std::string unlisted = UnlistableDataDirectoryText(dataDir); !unlisted.empty()) {
    owner.ShowRefusal(unlisted);
    return;
  }
  if (choice.files.empty()) {
    owner.ShowRefusal("No market file (NAME.DAT) in the data directory " + dataDir + ".");
    return;
  }
  for (const FileList* node = state.Head; node != nullptr; node = node->next) choice.selected.push_back(node->FileName);
  // Confirming the dialog with nothing chosen ends the command just as a cancel does. Up to this
  // point and through the question below nothing has been written.
  if (!owner.GetPlatform().ChooseTraining(&owner, choice) || choice.chosen.empty()) return;
  const std::string netsDir = DirectoryOf(state.Base_Path, state.paths.netsDir);
  const std::vector<std::string> replaced = NetworksReplaced(netsDir, choice.chosen);
  if (!replaced.empty() &&
      !owner.GetPlatform().AskYesNo(&owner, ReplaceQuestion(netsDir, choice.chosen, replaced), "Train Neural Nets"))
    return;
  TrainMarkets(owner, choice);
}

void TrainMarkets(TWindow& owner, const TrainingChoice& choice) {
  const ProgramState& state = owner.State();
  const std::string dataDir = DirectoryOf(state.Base_Path, state.paths.dataDir);
  const std::string netsDir = DirectoryOf(state.Base_Path, state.paths.netsDir);
  Platform& platform = owner.GetPlatform();
  std::error_code ec;
  // The error of this call is not looked at; the directory test after it decides, which also
  // catches a plain file standing at that path.
  std::filesystem::create_directories(netsDir, ec);
  if (!std::filesystem::is_directory(netsDir, ec)) {
    owner.ShowRefusal("Could not make the neural-net directory " + netsDir + ".");
    return;
  }

  std::vector<TrainedMarket> markets;
  bool stopped = false;
  const std::size_t n = choice.chosen.size();
  // The work uses the locals above by reference and the table is built from them straight
  // afterwards, so this call must not return before the work has ended.
  platform.RunWithProgressText(&owner, "Training neural nets...", [&](const Platform::TextProgress& progress) {
    std::string finished;  // a line per market done
    for (std::size_t i = 0; i < n && !stopped; ++i) {
      const std::string& file = choice.chosen[i];
      TrainingOptions options;
      options.seed = choice.seed;
      const auto tell = [&](int epoch) {
        // The bar stands in the middle of the current market's share: during the second of four it
        // shows (1 + 0.5) / 4 = 0.375, and 2 / 4 = 0.5 once that market is done.
        const std::string text = "Market " + std::to_string(i + 1) + " of " + std::to_string(n) + ": " + file +
                                 ", epoch " + std::to_string(epoch) + finished;
        // The market at work is finished all the same: Cancel stops before the next one.
        if (!progress((static_cast<double>(i) + 0.5) / static_cast<double>(n), text)) stopped = true;
      };
      options.epochDone = tell;
      // Shows the market's name before its first epoch has ended.
      tell(0);
      markets.push_back({file, TrainMarket(dataDir, netsDir, file, options)});
      finished += "\n" + TrainedLine(markets.back());
      // Each finished line starts with a line break so that it can follow the epoch text;
      // substr(1) drops the first one when the lines stand alone.
      if (!progress(static_cast<double>(i + 1) / static_cast<double>(n), finished.substr(1))) stopped = true;
    }
  });
  // A Cancel during the last market cut nothing short: with 3 results of 3 chosen the flag is
  // cleared, and the table does not speak of a stop.
  stopped = stopped && markets.size() < n;
  platform.ShowTable(&owner, TrainingTable(markets, stopped, n));
}
