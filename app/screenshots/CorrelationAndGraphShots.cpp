// The views of the Reports menu on an analysis of two real markets: the correlation picker and
// chart (DIA_14, DIA_15), the graph selection (DIA_8, DIA_2) and the market graph (DIA_16).
#include <QWidget>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "reports/CorrelationPickerDialog.h"
#include "reports/GraphMarketPickerDialog.h"
#include "reports/GraphSeriesDialog.h"

namespace {

using CorrelationPicker = CorrelationPickerControl;
using GraphPicker = GraphMarketPickerControl;

// A picture dialog as a user enlarges it: twice its template's width, one and a half its height.
void Enlarge(QWidget& dialog) {
  dialog.resize(dialog.width() * 2, dialog.height() * 3 / 2);
  Settle(200);
}

void Correlation(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal(
      "correlation-one-picked", [&] { shot.Trigger(CM_CORRELATION); },
      [](QWidget& picker) {
        ChooseListEntry(picker, CorrelationPicker::Markets, "SILVER");
        ClickControl(picker, CorrelationPicker::Use);
        ChooseListEntry(picker, CorrelationPicker::Markets, "CRUDE");
      });
  shot.ShootModal(
      "correlation-pair-picked", [&] { shot.Trigger(CM_CORRELATION); },
      [&](QWidget& picker) {
        ChooseListEntry(picker, CorrelationPicker::Markets, "SILVER");
        ClickControl(picker, CorrelationPicker::Use);
        ChooseListEntry(picker, CorrelationPicker::Markets, "CRUDE");
        ClickControl(picker, CorrelationPicker::Use);
        // The chart, closed with Escape: the pair stays picked; then enlarged.
        shot.ShootModal("correlation-chart", [&] { ClickControl(picker, CorrelationPicker::View); });
        shot.ShootModal(
            "correlation-chart-enlarged", [&] { ClickControl(picker, CorrelationPicker::View); }, Enlarge);
      });
}

void Graphs(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal(
      "select-market-to-plot", [&] { shot.Trigger(CM_GRAPHS); },
      [&](QWidget& picker) {
        ChooseListEntry(picker, GraphPicker::Markets, "SILVER.DAT");
        ClickControl(picker, GraphPicker::Select);
        shot.ShootModal(
            "graphs", [&] { ClickControl(picker, GraphPicker::Attributes); },
            [&](QWidget& graphs) {
              for (Series series : {Series::Pdi, Series::Ndi, Series::Ma9, Series::Neural})
                ClickControl(graphs, SeriesBox(series));
              shot.ShootModal("market-graph", [&] { ClickControl(graphs, GraphSeriesControl::View); });
              shot.ShootModal(
                  "market-graph-enlarged", [&] { ClickControl(graphs, GraphSeriesControl::View); }, Enlarge);
            });
      });
}

}  // namespace

REGISTER_SHOT("DIA_14", Correlation);
REGISTER_SHOT("DIA_8", Graphs);
