// The reporting parameters (DIA_17) as they open, and with Market State chosen and a new neutral
// upper limit typed on the keypad.
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"

namespace {

void ReportParameters(ShotContext& shot) {
  shot.ShootModal("reporting-parameters", [&] { shot.Trigger(CM_REPORTPARAMETERS); });
  shot.ShootModal(
      "market-state-typed", [&] { shot.Trigger(CM_REPORTPARAMETERS); },
      [](QWidget& dialog) {
        for (int id : {101, 210, 207, 205}) ClickControl(dialog, id);  // Market State, Clear, 7, 5
      });
}

}  // namespace

REGISTER_SHOT("DIA_17", ReportParameters);
