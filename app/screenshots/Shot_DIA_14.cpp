// The views of the Reports menu on an analysis of two real markets: the correlation picker and
// chart (DIA_14, DIA_15), the graph selection (DIA_8, DIA_2) and the market graph (DIA_16).
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <QListWidget>
#include <QWidget>

#include "analysis/NetTraining.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "core/state/ProgramState.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtMainWindow.h"

namespace {

// Selects the entry `text` of list box `listId`, as a click on it does.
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
  return state.HeadLine != nullptr && state.NetMarker == 1;
}

void Correlation(ShotContext& shot) {
  if (!Analyse(shot)) return;
  shot.ShootModal("DIA_14-correlation-one-picked", [&] { shot.Trigger(CM_CORRELATION); }, [](QWidget& picker) {
    Choose(picker, 104, "SILVER");
    Click(picker, 102);
    Choose(picker, 104, "CRUDE");
  });
  shot.ShootModal("DIA_14-correlation-pair-picked", [&] { shot.Trigger(CM_CORRELATION); }, [&](QWidget& picker) {
    Choose(picker, 104, "SILVER");
    Click(picker, 102);
    Choose(picker, 104, "CRUDE");
    Click(picker, 102);
    // The chart, closed with Escape: the pair stays picked.
    shot.ShootModal("DIA_15-correlation-chart", [&] { Click(picker, 1); });
  });
}

void Graphs(ShotContext& shot) {
  if (!Analyse(shot)) return;
  shot.ShootModal("DIA_8-select-market-to-plot", [&] { shot.Trigger(CM_GRAPHS); }, [&](QWidget& picker) {
    Choose(picker, 112, "SILVER.DAT");
    Click(picker, 110);
    shot.ShootModal("DIA_2-graphs", [&] { Click(picker, 111); }, [&](QWidget& graphs) {
      for (int box : {104, 105, 112, 114}) Click(graphs, box);  // PDI, NDI, 9 MA, NEURAL
      shot.ShootModal("DIA_16-market-graph", [&] { Click(graphs, 103); });
    });
  });
}

}  // namespace

REGISTER_SHOT("DIA_14", Correlation);
REGISTER_SHOT("DIA_8", Graphs);
