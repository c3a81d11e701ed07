#pragma once
// The one table that decides which command of the main window is enabled: a row per command id,
// each a rule over the analysis session's facts (and, for Correlate, the analysis list). The main
// window's menu is set from it after every command and every recorded fact; nothing else enables
// or grays an item.
#include <vector>

#include "core/AnalysisSession.h"

class TMenu;

struct MenuEnablingRule {
  int id;  // a command id of core/MainMenu.h
  bool (*enabled)(const AnalysisSession& session);
};

// Every command id, in the order of the ids.
const std::vector<MenuEnablingRule>& MenuEnablingTable();

// Whether the command `id` is enabled in `session`; false for an id the table does not know.
bool CommandEnabled(const AnalysisSession& session, int id);

// Sets every item of `menu` that the table knows to its state in `session`.
void ApplyMenuEnabling(const AnalysisSession& session, TMenu& menu);
