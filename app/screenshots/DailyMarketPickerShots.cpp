// "Select Market" of Data > Add Daily Data..., with a market file chosen by Select.
#include <QListWidget>
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "marketdata/DailyMarketPickerDialog.h"

namespace {

using Control = DailyMarketPickerControl;

void SelectMarket(ShotContext& shot) {
  shot.ShootModal(
      "select-market", [&] { shot.Trigger(CM_ADDDAILYDATA); },
      [](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        // Nothing can be chosen in an empty list, and item(0) below would be null.
        if (list == nullptr || list->count() == 0) return;
        const auto found = list->findItems("CRUDE.DAT", Qt::MatchExactly);
        // Falls back to the first entry, so the picture still shows a chosen market without
        // CRUDE.DAT.
        list->setCurrentItem(found.isEmpty() ? list->item(0) : found.front());
        // Comes after setCurrentItem, since Select takes the current entry.
        ClickControl(dialog, Control::Select);
      });
}

}  // namespace

REGISTER_SHOT("select-market", SelectMarket);
