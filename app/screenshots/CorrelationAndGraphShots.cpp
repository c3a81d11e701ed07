// The views of the Reports menu on an analysis of two real markets: the correlation picker and
// chart (DIA_14, DIA_15), the graph selection (DIA_8, DIA_2) and the market graph (DIA_16).
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"

namespace {

void Correlation(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal(
      "correlation-one-picked", [&] { shot.Trigger(CM_CORRELATION); },
      [](QWidget& picker) {
        ChooseListEntry(picker, 104, "SILVER");
        ClickControl(picker, 102);
        ChooseListEntry(picker, 104, "CRUDE");
      });
  shot.ShootModal(
      "correlation-pair-picked", [&] { shot.Trigger(CM_CORRELATION); },
      [&](QWidget& picker) {
        ChooseListEntry(picker, 104, "SILVER");
        ClickControl(picker, 102);
        ChooseListEntry(picker, 104, "CRUDE");
        ClickControl(picker, 102);
        // The chart, closed with Escape: the pair stays picked.
        shot.ShootModal("correlation-chart", [&] { ClickControl(picker, 1); });
      });
}

void Graphs(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal(
      "select-market-to-plot", [&] { shot.Trigger(CM_GRAPHS); },
      [&](QWidget& picker) {
        ChooseListEntry(picker, 112, "SILVER.DAT");
        ClickControl(picker, 110);
        shot.ShootModal(
            "graphs", [&] { ClickControl(picker, 111); },
            [&](QWidget& graphs) {
              for (int box : {104, 105, 112, 114}) ClickControl(graphs, box);  // PDI, NDI, 9 MA, NEURAL
              shot.ShootModal("market-graph", [&] { ClickControl(graphs, 103); });
            });
      });
}

}  // namespace

REGISTER_SHOT("DIA_14", Correlation);
REGISTER_SHOT("DIA_8", Graphs);
