/*
 * Runs a market update from the user's choice to the result table. UpdateMarketsCommand lists the
 * market files, lets the platform dialog fill an UpdateChoice and passes it to
 * UpdateChosenMarkets, which turns it into settings and runs the update behind a progress dialog.
 * The resulting UpdateRun feeds both the table and the list of markets whose differing bars were
 * kept; if the user agrees, those markets go through a second run that replaces them.
 * UpdateStatusField words the recorded update time and the out-of-date state for display.
 */
#include "marketdata/UpdateMarketsJob.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "base/Paths.h"
#include "base/ProgramState.h"
#include "marketdata/LastUpdate.h"
#include "marketdata/PriceSources.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace {

constexpr char kCaption[] = "Update Markets";
constexpr std::size_t kLinesShown = 8;  // the finished markets the progress dialog lists

std::string DataDirOf(const ProgramState& state) { return DirectoryOf(state.Base_Path, state.paths.dataDir); }

// A count as a table cell: zero gives an empty cell, so only counts that matter stand out.
std::string Number(std::size_t n) { return n == 0 ? std::string() : std::to_string(n); }

// Tells whether the run wrote a market that is in the list at HeadFile. Both sides are compared as
// market names, so the record's file name goes through MarketNameOf first.
bool LoadedMarketChanged(const ProgramState& state, const UpdateRun& run) {
  for (const MarketResult& market : run.markets) {
    if (!market.written) continue;
    for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next)
      if (MarketNameOf(record->name) == market.market) return true;
  }
  return false;
}

}  // namespace

TableView UpdateTable(const UpdateRun& run, bool stopped, std::size_t chosen) {
  TableView table;
  table.caption = "Update Results";
  table.headings = {"Market", "Source", "New bars", "Filled days", "Differing days", "Result"};
  table.numeric = {false, false, true, true, true, false};
  table.sortable = true;
  table.filterable = true;
  std::size_t failed = 0;
  for (const MarketResult& m : run.markets) {
    failed += m.failed ? 1 : 0;
    table.rows.push_back({m.file, m.source, Number(m.plan.appended.size()), Number(m.plan.inserted.size()),
                          Number(m.plan.differences.size()), ResultLine(m, false)});
  }
  for (const Problem& problem : run.problems) table.note += ProblemText(problem) + " ";
  // The total is the number chosen, not the number reached. With 10 chosen, a stop after 4 and 1
  // failure, the note reads "3 of 10 markets updated or up to date, 1 failed." and then tells of
  // the stop.
  table.note += std::to_string(run.markets.size() - failed) + " of " + std::to_string(chosen) +
                " markets updated or up to date, " + std::to_string(failed) + " failed.";
  if (stopped)
    table.note += " Stopped after " + std::to_string(run.markets.size()) + " markets; what they wrote stays.";
  return table;
}

// Files of the markets that were read without failure but still hold bars differing from the
// source. They serve as the chosen list of a second run.
std::vector<std::string> KeptDifferences(const UpdateRun& run) {
  std::vector<std::string> files;
  for (const MarketResult& m : run.markets)
    if (!m.failed && !m.plan.differences.empty() && !m.plan.replaced) files.push_back(m.file);
  return files;
}

UpdateRun UpdateChosenMarkets(TWindow& owner, const UpdateChoice& choice, bool& stopped) {
  ProgramState& state = owner.State();
  const std::string dataDir = DataDirOf(state);
  // Either the folder or the address template is set, never both; the other keeps its default.
  UpdateSettings settings;
  (choice.fromFolder ? settings.folder : settings.addressTemplate) =
      choice.fromFolder ? DirectoryOf(state.Base_Path, choice.folder) : choice.addressTemplate;
  settings.options.replaceChanged = choice.replaceChanged;
  static constexpr DateOrder kOrders[] = {DateOrder::Undecided, DateOrder::DayFirst, DateOrder::MonthFirst};
  // An index outside 0 to 2 counts as 0: 1 gives DayFirst, while -1 or 7 gives Undecided.
  settings.csv.dateOrder = kOrders[choice.dateOrder >= 0 && choice.dateOrder <= 2 ? choice.dateOrder : 0];
  const std::size_t n = choice.chosen.size();
  UpdateRun run;
  std::atomic<bool> cancel{false};
  owner.GetPlatform().RunWithProgressText(&owner, "Updating markets...", [&](const Platform::TextProgress& progress) {
    // Held through the whole callback, so that the count, the lines and the text shown always
    // belong together.
    std::mutex told;
    std::size_t finished = 0;
    std::deque<std::string> lines;  // the lines of the markets done last, the latest first
    progress(0, "Market 1 of " + std::to_string(n) + ": " + (n > 0 ? choice.chosen.front() : std::string()));
    run = UpdateMarkets(
        dataDir, choice.chosen, settings,
        [&](std::size_t, const MarketResult& result) {
          std::lock_guard lock(told);
          ++finished;
          lines.push_front(ResultLine(result, false));
          // When the ninth market finishes, the line of the first one drops off the end.
          if (lines.size() > kLinesShown) lines.pop_back();
          std::string text = std::to_string(finished) + " of " + std::to_string(n) + " markets done";
          for (const std::string& line : lines) text += "\n" + line;
          // The markets at work are finished all the same: Cancel starts no other.
          if (!progress(static_cast<double>(finished) / static_cast<double>(std::max<std::size_t>(n, 1)), text))
            cancel = true;
        },
        &cancel);
  });
  stopped = run.cancelled;
  // Checked even after a stop or a failure, because markets already written stay written.
  if (LoadedMarketChanged(state, run)) state.AnalysisOutOfDate = true;
  // The time is recorded only for a run that went through without failure or cancellation, so the
  // status field keeps the earlier time otherwise. Failing to record it is reported but leaves the
  // run's result as it is.
  if (!run.Failed() && !run.cancelled) {
    std::string error;
    if (!RecordLastUpdate(dataDir, &error))
      owner.ShowRefusal("The time of this update could not be kept in " + dataDir + ": " + error + ".");
  }
  return run;
}

void UpdateMarketsCommand(TWindow& owner) {
  const ProgramState& state = owner.State();
  const std::string dataDir = DataDirOf(state);
  Problems problems;
  UpdateChoice choice;
  choice.files = MarketFilesOf(dataDir, {}, problems);
  if (choice.files.empty()) {
    owner.ShowRefusal("No market file (NAME.DAT) in the data directory " + dataDir + ".");
    return;
  }
  if (!owner.GetPlatform().ChooseUpdate(&owner, choice) || choice.chosen.empty()) return;
  bool stopped = false;
  UpdateRun run = UpdateChosenMarkets(owner, choice, stopped);
  owner.GetPlatform().ShowTable(&owner, UpdateTable(run, stopped, choice.chosen.size()));
  const std::vector<std::string> kept = KeptDifferences(run);
  // With replacement already chosen there is nothing left to ask.
  if (kept.empty() || choice.replaceChanged) return;
  const std::string question = std::to_string(kept.size()) + (kept.size() == 1 ? " market holds" : " markets hold") +
                               " bars that differ from the source; they were kept.\n\nReplace changed bars?";
  if (!owner.GetPlatform().AskYesNo(&owner, question, kCaption)) return;
  // The copy keeps the source and the date order of the first run; only the markets and the
  // replacement differ.
  UpdateChoice again = choice;
  again.chosen = kept;
  again.replaceChanged = true;
  run = UpdateChosenMarkets(owner, again, stopped);
  owner.GetPlatform().ShowTable(&owner, UpdateTable(run, stopped, again.chosen.size()));
}

std::string UpdateStatusField(const std::string& dataDir, bool outOfDate) {
  const std::optional<std::time_t> when = LastUpdateOf(dataDir);
  std::string text = "Updated: ";
  if (when) {
    std::string full = LastUpdateText(*when);  // "YYYY-MM-DD HH:MM:SS UTC": the minute is enough
    // The first 16 characters end with the minutes: "2024-03-05 14:07:09 UTC" becomes "2024-03-05
    // 14:07", and the zone is put back after it.
    text += full.substr(0, 16) + " UTC";
  } else {
    text += "never";
  }
  if (outOfDate) text += ", analysis out of date";
  return text;
}
