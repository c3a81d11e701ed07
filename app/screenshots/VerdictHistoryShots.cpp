// Verdict History on two real markets: the table over both and the picture of a verdict.
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "base/ProgramState.h"
#include "core/TMainWindow.h"
#include "platform/qt/QtPlatform.h"
#include "reports/VerdictHistoryDialog.h"

namespace {

void VerdictHistoryShot(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  // The walk runs here rather than behind the command's progress dialog, which would be the
  // first modal window on screen.
  const VerdictHistory history = MakeVerdictHistory(shot.state, VerdictHistoryFiles(shot.state));
  shot.ShootModal(
      "verdict-history",
      [&] {
        VerdictHistoryDialog dialog(&shot.frame, history);
        shot.platform.ExecDialog(dialog);
      },
      [&](QWidget& dialog) { ChooseListEntry(dialog, VerdictHistoryControl::Verdicts, "General Trend: Up"); });
}

}  // namespace

REGISTER_SHOT("verdict-history", VerdictHistoryShot);
