// "Select Markets" of Analysis > Select Markets..., with two markets added and a third chosen.
#include <QListWidget>
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "marketdata/SelectMarketsDialog.h"
#include "platform/qt/QtControls.h"

namespace {

using Control = SelectMarketsControl;

// Adds `name` when the data directory has it (with nothing chosen, Add adds nothing).
void Add(QWidget& dialog, const QString& name) {
  ChooseListEntry(dialog, Control::Available, name);
  ClickControl(dialog, Control::Add);
}

void SelectMarkets(ShotContext& shot) {
  shot.ShootModal(
      "select-markets", [&] { shot.Trigger(CM_SELECTMARKETS); },
      [](QWidget& dialog) {
        Add(dialog, "SILVER.DAT");
        Add(dialog, "CRUDE.DAT");
        for (auto* list : dialog.findChildren<QListWidget*>())
          if (ControlIdOf(list) == ControlId(Control::Available) && list->count() > 0) list->setCurrentRow(0);
      });
}

}  // namespace

REGISTER_SHOT("select-markets", SelectMarkets);
