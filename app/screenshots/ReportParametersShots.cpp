// The reporting parameters (DIA_17) as they open, and with Market State chosen and a new neutral
// upper limit typed on the keypad.
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "reports/ReportParametersDialog.h"

namespace {

void ReportParameters(ShotContext& shot) {
  shot.ShootModal("reporting-parameters", [&] { shot.Trigger(CM_REPORTPARAMETERS); });
  shot.ShootModal(
      "market-state-typed", [&] { shot.Trigger(CM_REPORTPARAMETERS); },
      [](QWidget& dialog) {
        using C = ReportParametersControl;
        for (ControlId id : {ControlId(C::MarketState), ControlId(C::Clear), DigitKey(7), DigitKey(5)})
          ClickControl(dialog, id);
      });
}

}  // namespace

REGISTER_SHOT("DIA_17", ReportParameters);
