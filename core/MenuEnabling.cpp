#include "core/MenuEnabling.h"

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "platform/Menu.h"

namespace {

bool Always(const AnalysisSession&) { return true; }

// The road's first steps wait while a worker runs the road for the session.
bool RoadFree(const AnalysisSession& s) { return !s.RoadBusy(); }

// After a confirmed selection of markets, until they are preprocessed.
bool ToPreprocess(const AnalysisSession& s) {
  return RoadFree(s) && s.Facts().selectionConfirmed && !s.Facts().preprocessed;
}

// Once per preprocessing that loaded two markets or more.
bool ToCorrelate(const AnalysisSession& s) {
  const AnalData* head = s.State().HeadFile;
  return RoadFree(s) && s.Facts().preprocessed && !s.Facts().correlated && head != nullptr && head->next != nullptr;
}

// After preprocessing, until a run evaluated every market; a run that stopped may run again.
bool ToRunNets(const AnalysisSession& s) { return RoadFree(s) && s.Facts().preprocessed && !s.Facts().netsRun; }

bool Preprocessed(const AnalysisSession& s) { return s.Facts().preprocessed; }
bool Correlated(const AnalysisSession& s) { return s.Facts().correlated; }
bool NetsRun(const AnalysisSession& s) { return s.Facts().netsRun; }

}  // namespace

const std::vector<MenuEnablingRule>& MenuEnablingTable() {
  static const std::vector<MenuEnablingRule> table = {
      {CM_ABOUT, Always},
      {CM_REPORTPARAMETERS, Always},
      {CM_DATA, Always},
      {CM_OUTPUT, Always},
      {CM_NEURALNETS, Always},
      {CM_SAVEPATHS, Always},
      {CM_CHANGECURRENTDIRECTORY, Always},
      {CM_ADDDAILYDATA, Always},
      {CM_EDITDATAFILE, Always},
      {CM_SELECTMARKETS, RoadFree},
      {CM_PREPROCESSDATA, ToPreprocess},
      {CM_CORRELATE, ToCorrelate},
      {CM_RUNNEURALNETS, ToRunNets},
      {CM_BASICREPORT, NetsRun},
      {CM_CORRELATION, Correlated},
      {CM_GRAPHS, Preprocessed},
      {CM_IMPORTCSV, Always},
      {CM_TRAINNETS, Always},
      {CM_OVERVIEW, Preprocessed},
      {CM_VERDICTHISTORY, Always},
      {CM_CHART, Always},
      {CM_UPDATEMARKETS, Always},
      {CM_CLASSICWINDOW, Always},
      {CM_RESETLAYOUT, Always},
      {CM_USERGUIDE, Always},
      {CM_ANALYZE, RoadFree},
  };
  return table;
}

bool CommandEnabled(const AnalysisSession& session, int id) {
  for (const MenuEnablingRule& rule : MenuEnablingTable())
    if (rule.id == id) return rule.enabled(session);
  return false;
}

void ApplyMenuEnabling(const AnalysisSession& session, TMenu& menu) {
  for (const MenuEnablingRule& rule : MenuEnablingTable()) {
    if (!menu.Has(rule.id)) continue;
    const bool enabled = rule.enabled(session);
    if (menu.IsEnabled(rule.id) != enabled) menu.EnableMenuItem(rule.id, enabled ? MF_ENABLED : MF_GRAYED);
  }
}
