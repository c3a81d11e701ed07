// The reporting parameters (DIA_17) as they open, and with Market State chosen and a new neutral
// upper limit typed on the keypad.
#include <QWidget>

#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "platform/qt/QtControls.h"

namespace {

void Click(QWidget& dialog, int id) {
  for (auto* widget : dialog.findChildren<QWidget*>()) {
    if (ControlIdOf(widget) == id) {
      QMetaObject::invokeMethod(widget, "click", Qt::DirectConnection);
      break;
    }
  }
  Settle();
}

void ReportParameters(ShotContext& shot) {
  shot.ShootModal("DIA_17-reporting-parameters", [&] { shot.Trigger(CM_REPORTPARAMETERS); });
  shot.ShootModal("DIA_17-market-state-typed", [&] { shot.Trigger(CM_REPORTPARAMETERS); }, [](QWidget& dialog) {
    for (int id : {101, 210, 207, 205}) Click(dialog, id);  // Market State, Clear, 7, 5
  });
}

}  // namespace

REGISTER_SHOT("DIA_17", ReportParameters);
