// "Add Daily Data", the keypad, part way through a bar: the day entered, the open being typed.
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "base/ProgramState.h"
#include "core/TMainWindow.h"
#include "marketdata/DailyBarDialog.h"
#include "platform/qt/QtPlatform.h"

namespace {

void Keypad(ShotContext& shot) {
  shot.state.MarketName = "CRUDE.DAT";
  shot.ShootModal(
      "add-daily-data",
      [&] {
        DailyBarDialog keypad(&shot.frame);
        shot.platform.ExecDialog(keypad);
      },
      [](QWidget& dialog) {
        using Key = DailyBarControl;
        // Day 15, open 98.5.
        for (Key key : {DigitKey(1), DigitKey(5), Key::OpenRadio, DigitKey(9), DigitKey(8), Key::Point, DigitKey(5)})
          ClickControl(dialog, key);
      });
}

}  // namespace

REGISTER_SHOT("add-daily-data", Keypad);
