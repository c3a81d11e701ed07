/*
 * Gathers the status bar's texts afresh from the session and its two linked lists at each call,
 * keeping nothing between calls.
 */
#include "core/StatusFields.h"

#include "base/CalendarDate.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "core/AnalysisSession.h"
#include "marketdata/UpdateMarketsJob.h"

namespace {

std::string Step(const AnalysisSession& session) {
  // Tested from the furthest step back, because earlier facts still hold later on. Nets that ran
  // without a correlation give "nets run".
  const SessionFacts& facts = session.Facts();
  if (facts.netsRun) return "nets run";
  if (facts.correlated) return "correlated";
  if (facts.preprocessed) return "preprocessed";
  if (session.State().Head != nullptr) return "selected";
  return "none";
}

}  // namespace

std::vector<std::string> StatusFields(const AnalysisSession& session, int currentYear) {
  const ProgramState& state = session.State();
  int selected = 0, loaded = 0;
  for (const FileList* node = state.Head; node != nullptr; node = node->next) ++selected;
  float last = 0;
  long lastDay = 0;  // with its century, so that 2001 comes after 1999
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next) {
    ++loaded;
    const int rows = DataRows(*record);
    // A record without days still counts as loaded but has no date to offer.
    if (rows == 0) continue;
    const float date = record->Market_Info[rows - 1][col::date];
    const long day = static_cast<long>(date);
    // The date 991231 becomes 19991231 and 1010102 becomes 20010102, taking those years as 1999
    // and 2001. The raw date is kept beside it, since CalendarDate takes that form.
    const long full = FullYear(static_cast<int>(day / 10000 % 100), currentYear) * 10000L + day % 10000;
    if (full > lastDay) {
      lastDay = full;
      last = date;
    }
  }
  const std::string& data = state.paths.dataDir;
  return {
      "Data: " + (data.empty() ? std::string("(not set)") : data),
      "Markets: " + std::to_string(selected) + " selected, " + std::to_string(loaded) + " loaded",
      "Last date: " + (last > 0 ? CalendarDate(last, currentYear) : std::string("none")),
      "Step: " + Step(session),
      UpdateStatusField(DirectoryOf(state.Base_Path, data), state.AnalysisOutOfDate),
  };
}
