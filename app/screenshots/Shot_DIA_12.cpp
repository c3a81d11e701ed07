// The basic report on an analysis of two real markets: Select Market (DIA_12) with a market
// chosen, and the Basic Report (DIA_13) it opens.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "analysis/NetTraining.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "core/state/ProgramState.h"
#include "platform/qt/QtControls.h"

namespace {

void Choose(QWidget& dialog, int listId, const QString& text) {
  for (auto* list : dialog.findChildren<QListWidget*>()) {
    if (ControlIdOf(list) != listId) continue;
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.front());
  }
  Settle();
}

void Click(QWidget& dialog, int id) {
  for (auto* widget : dialog.findChildren<QWidget*>()) {
    if (ControlIdOf(widget) == id) {
      QMetaObject::invokeMethod(widget, "click", Qt::DirectConnection);
      break;
    }
  }
  Settle();
}

// Runs `open`, which shows a message box, and presses its OK button.
void AcceptMessage(const std::function<void()>& open) {
  bool done = false;
  std::function<void()> poll = [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      box->accept();
      done = true;
    } else if (!done) {
      QTimer::singleShot(20, qApp, poll);
    }
  };
  QTimer::singleShot(20, qApp, poll);
  open();
  done = true;
  Settle();
}

// SILVER and CRUDE selected, trained, pre-processed, correlated and run through their nets.
bool Analyse(ShotContext& shot) {
  ProgramState& state = shot.state;
  TrainingOptions options;
  options.epochs = 80;
  FileList* last = nullptr;
  for (const char* market : {"SILVER.DAT", "CRUDE.DAT"}) {
    if (!TrainMarket(shot.demo.data, shot.demo.nets, market, options, shot.frame).ok) return false;
    FileList* node = state.NewFileNode();
    node->FileName = market;
    (last == nullptr ? state.Head : last->next) = node;
    last = node;
  }
  shot.frame.SelectionConfirmed();
  for (int step : {CM_PREPROCESSDATA, CM_CORRELATE, CM_RUNNEURALNETS})
    AcceptMessage([&] { shot.Trigger(step); });
  return state.NetMarker == 1 && shot.frame.GetMenu()->IsEnabled(CM_BASICREPORT);
}

void BasicReport(ShotContext& shot) {
  if (!Analyse(shot)) return;
  shot.ShootModal("DIA_12-select-market", [&] { shot.Trigger(CM_BASICREPORT); }, [&](QWidget& picker) {
    Choose(picker, 112, "SILVER.DAT");
    Click(picker, 110);  // Select
    shot.ShootModal("DIA_13-basic-report", [&] { Click(picker, 113); });
  });
}

}  // namespace

REGISTER_SHOT("DIA_12", BasicReport);
