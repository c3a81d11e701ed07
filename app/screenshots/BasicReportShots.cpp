// The basic report on an analysis of two real markets: Select Market (DIA_12) with a market
// chosen, and the Basic Report (DIA_13) it opens.
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"

namespace {

void BasicReport(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal(
      "select-market", [&] { shot.Trigger(CM_BASICREPORT); },
      [&](QWidget& picker) {
        ChooseListEntry(picker, 112, "SILVER.DAT");
        ClickControl(picker, 110);  // Select
        shot.ShootModal("basic-report", [&] { ClickControl(picker, 113); });
      });
}

}  // namespace

REGISTER_SHOT("DIA_12", BasicReport);
