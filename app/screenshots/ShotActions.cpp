/*
 * Drives the program's dialogs as a user would, finding controls by id and letting the event loop
 * settle after each action. The analysis builds on this: it trains two markets, confirms them as
 * the selection, then triggers each menu step while a timer accepts the message that step shows.
 */
#include "app/screenshots/ShotActions.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include "analysis/NetTraining.h"
#include "app/screenshots/Shots.h"
#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "platform/qt/QtControls.h"

void ClickControl(QWidget& dialog, ControlId id) {
  for (auto* widget : dialog.findChildren<QWidget*>()) {
    if (ControlIdOf(widget) == id) {
      // Invoked by name, so no cast to a button class is needed; the direct call returns only
      // after the click's handlers have run.
      QMetaObject::invokeMethod(widget, "click", Qt::DirectConnection);
      break;
    }
  }
  Settle();
}

void ChooseListEntry(QWidget& dialog, ControlId listId, const QString& text) {
  for (auto* list : dialog.findChildren<QListWidget*>()) {
    if (ControlIdOf(list) != listId) continue;
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.front());
  }
  Settle();
}

void AcceptMessageOf(const std::function<void()>& open) {
  bool done = false;
  std::function<void()> poll = [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      box->accept();
      done = true;
    } else if (!done) {
      QTimer::singleShot(20, qApp, poll);
    }
  };
  // Scheduled before `open`, which blocks while its message is up; the message's own event loop
  // then runs the poll.
  QTimer::singleShot(20, qApp, poll);
  open();
  done = true;
  Settle();
}

bool AnalyseSilverAndCrude(ShotContext& shot) {
  ProgramState& state = shot.state;
  TrainingOptions options;
  options.epochs = 80;
  const std::vector<std::string> markets = {"SILVER.DAT", "CRUDE.DAT"};
  for (const std::string& market : markets)
    if (!TrainMarket(shot.demo.data, shot.demo.nets, market, options).ok) return false;
  SetMarketList(state, markets);
  shot.frame.SelectionConfirmed();
  for (int step : {CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS}) AcceptMessageOf([&] { shot.Trigger(step); });
  // Messages are accepted unread, so success is judged from the resulting state.
  return state.HeadLine != nullptr && shot.frame.Session().Facts().netsRun;
}
