// "Select Markets" of Analysis > Select Markets..., with two markets added and a third chosen.
#include <QAbstractButton>
#include <QListWidget>
#include <QWidget>

#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "marketdata/SelectMarketsDialog.h"
#include "platform/qt/QtControls.h"

namespace {

using Control = SelectMarketsControl;

QListWidget* Available(QWidget& dialog) {
  for (auto* list : dialog.findChildren<QListWidget*>())
    if (ControlIdOf(list) == ControlId(Control::Available)) return list;
  return nullptr;
}

void ClickAdd(QWidget& dialog) {
  for (auto* button : dialog.findChildren<QAbstractButton*>())
    if (ControlIdOf(button) == ControlId(Control::Add)) button->click();
}

// Adds `name` when the data directory has it.
void Add(QWidget& dialog, const QString& name) {
  QListWidget* list = Available(dialog);
  if (list == nullptr) return;
  const auto found = list->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) return;
  list->setCurrentItem(found.front());
  ClickAdd(dialog);
}

void SelectMarkets(ShotContext& shot) {
  shot.ShootModal(
      "select-markets", [&] { shot.Trigger(CM_SELECTMARKETS); },
      [](QWidget& dialog) {
        Add(dialog, "SILVER.DAT");
        Add(dialog, "CRUDE.DAT");
        if (QListWidget* list = Available(dialog); list != nullptr && list->count() > 0) list->setCurrentRow(0);
      });
}

}  // namespace

REGISTER_SHOT("select-markets", SelectMarkets);
