// The basic report on an analysis of two real markets: Select Market (DIA_12) with a market
// chosen, and the Basic Report (DIA_13) it opens.
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "reports/BasicReportPickerDialog.h"

namespace {

void BasicReport(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal(
      "select-market", [&] { shot.Trigger(CM_BASICREPORT); },
      [&](QWidget& picker) {
        using Picker = BasicReportPickerControl;
        ChooseListEntry(picker, Picker::Markets, "SILVER.DAT");
        ClickControl(picker, Picker::Select);
        shot.ShootModal("basic-report", [&] { ClickControl(picker, Picker::View); });
      });
}

}  // namespace

REGISTER_SHOT("DIA_12", BasicReport);
