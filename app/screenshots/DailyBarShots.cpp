// "Add Daily Data", the keypad, part way through a bar: the day entered, the open being typed.
#include <QAbstractButton>
#include <QWidget>

#include "app/screenshots/Shots.h"
#include "base/ProgramState.h"
#include "core/TMainWindow.h"
#include "marketdata/DailyBarDialog.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtPlatform.h"

namespace {

void ClickControl(QWidget& dialog, int id) {
  for (auto* button : dialog.findChildren<QAbstractButton*>())
    if (ControlIdOf(button) == id) button->click();
}

void Keypad(ShotContext& shot) {
  shot.state.MarketName = "CRUDE.DAT";
  shot.ShootModal(
      "add-daily-data",
      [&] {
        DailyBarDialog keypad(&shot.frame, "DIA_10");
        shot.platform.ExecDialog(keypad);
      },
      [](QWidget& dialog) {
        for (int id : {201, 205, 135, 209, 208, 211, 205}) ClickControl(dialog, id);  // day 15, open 98.5
      });
}

}  // namespace

REGISTER_SHOT("DIA_10", Keypad);
