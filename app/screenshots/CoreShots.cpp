// The main window, its menus, the About box and the directory pickers.
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include "app/screenshots/Shots.h"
#include "base/ProgramState.h"
#include "core/BaseDirDialog.h"
#include "core/DataDirDialog.h"
#include "core/MainMenu.h"
#include "core/NetsDirDialog.h"
#include "core/OutputDirDialog.h"
#include "core/TMainWindow.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace {

void MainWindow(ShotContext& shot) { shot.Save(shot.window, "main-window"); }

// The icon has no window to grab, so its pixmap is drawn at 128 and handed over as an image.
void Icon(ShotContext& shot) { shot.SaveImage(ProgramIconPixmap("orvant2", 128).toImage(), "icon-orvant2"); }

void Menus(ShotContext& shot) {
  shot.SaveWithMenu("menu-system", "&System");
  shot.SaveWithMenu("menu-system-paths", "&System", "Paths");
  shot.SaveWithMenu("menu-data", "&Data");
  shot.SaveWithMenu("menu-analysis", "&Analysis");
  shot.SaveWithMenu("menu-reports", "&Reports");
}

void About(ShotContext& shot) {
  shot.ShootModal("about", [&] { shot.Trigger(CM_ABOUT); });
}

// A picker with the entry `entry` of its list chosen, as before a click on Select.
void Picker(ShotContext& shot, int command, ControlId listId, const char* name, const QString& entry) {
  // The first callback triggers the menu command; the second receives the resulting dialog and
  // prepares its list.
  shot.ShootModal(
      name, [&] { shot.Trigger(command); },
      [&](QWidget& dialog) {
        // A dialog may hold several list boxes, so the control id decides which one gets the
        // selection.
        for (auto* list : dialog.findChildren<QListWidget*>()) {
          if (ControlIdOf(list) != listId) continue;
          const auto found = list->findItems(entry, Qt::MatchExactly);
          // When no entry matches, the list keeps the selection it had and no failure is counted
          // here.
          if (!found.isEmpty()) list->setCurrentItem(found.front());
        }
      });
}

void Pickers(ShotContext& shot) {
  // The brackets belong to the entry's text: the match is exact, so "FUTURES" alone would find
  // nothing. Entries are only highlighted, and Select is not clicked.
  Picker(shot, CM_DATA, DataDirControl::Directories, "data-path", "[FUTURES]");
  Picker(shot, CM_OUTPUT, OutputDirControl::Directories, "output-path", "[WEEKLY]");
  Picker(shot, CM_NEURALNETS, NetsDirControl::Directories, "neural-nets-path", "[TRAINED]");
  Picker(shot, CM_CHANGECURRENTDIRECTORY, BaseDirControl::Directories, "change-current-directory", "[DATA]");
}

void Refusal(ShotContext& shot) {
  // A confirmed selection, then a cancelled Select Markets, which empties the market list.
  SetMarketList(shot.state, {"SILVER.DAT"});
  // The confirmation has to come while SILVER.DAT is still listed; after the clean-up it would
  // confirm an empty list.
  shot.frame.SelectionConfirmed();
  CleanUpMarketList(shot.state);
  shot.ShootModal("message-refusal", [&] { shot.Trigger(CM_PREPROCESSDATA); });
}

}  // namespace

// The first argument names the shot, not its pictures: "menus" saves five images, "pickers" four,
// and "DIA_1" saves one called "about".
REGISTER_SHOT("main-window", MainWindow);
REGISTER_SHOT("menus", Menus);
REGISTER_SHOT("icon", Icon);
REGISTER_SHOT("DIA_1", About);
REGISTER_SHOT("pickers", Pickers);
REGISTER_SHOT("message-refusal", Refusal);
