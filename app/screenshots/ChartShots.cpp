// The chart window on the real SILVER market, with a network trained for it: the whole history,
// one year with its averages, stop and verdicts, the crosshair's readout over two panes, at
// scale 1 and 2, in the light and a dark palette.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QSettings>

#include "analysis/NetTraining.h"
#include "app/screenshots/Shots.h"
#include "desktop/ChartWidget.h"
#include "desktop/ChartWindow.h"

namespace {

const char kMarket[] = "SILVER.DAT";

QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(40, 40, 44));
  palette.setColor(QPalette::WindowText, QColor(225, 225, 225));
  palette.setColor(QPalette::Base, QColor(30, 30, 34));
  palette.setColor(QPalette::Text, QColor(225, 225, 225));
  palette.setColor(QPalette::Button, QColor(52, 52, 58));
  palette.setColor(QPalette::ButtonText, QColor(225, 225, 225));
  return palette;
}

// A chart window on SILVER, its values all in, with `options` over `range`.
struct Chart {
  Chart(ShotContext& shot, const ChartOptions& options, bool dark) : window(shot.demo.data, shot.demo.nets) {
    if (dark) window.setPalette(DarkPalette());
    window.resize(1100, 680);
    window.Picker()->setCurrentIndex(window.Picker()->findText(kMarket));
    window.show();
    window.Chart()->SetOptions(options);
    for (int waited = 0; window.Chart()->DaysArrived() < window.Chart()->DaysToCompute() && waited < 20000;
         waited += 20)
      Settle(20);
  }
  ChartWindow window;
};

bool Trained(ShotContext& shot) {
  static bool trained = false;
  if (trained) return true;
  TrainingOptions options;
  options.epochs = 80;
  trained = TrainMarket(shot.demo.data, shot.demo.nets, kMarket, options).ok;
  return trained;
}

ChartOptions YearOptions() {
  ChartOptions options;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Ma9)] = true;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Ma18)] = true;
  options.overlays[static_cast<std::size_t>(ChartOverlay::Stop)] = true;
  options.verdicts = true;
  return options;
}

ChartOptions PaneOptions() {
  ChartOptions options = YearOptions();
  options.overlays[static_cast<std::size_t>(ChartOverlay::Neural)] = true;
  options.panes = {ChartPane::Rsi, ChartPane::Neural};
  return options;
}

void ShootChart(ShotContext& shot, const QString& name, const ChartOptions& options, bool dark, bool wholeHistory,
                bool crosshair) {
  QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).remove("chart");
  if (!Trained(shot)) return;
  Chart chart(shot, options, dark);
  ChartWidget& widget = *chart.window.Chart();
  const ChartMarket& market = *widget.Market();
  widget.SetRange(wholeHistory ? WholeHistory(market.bars.size()) : LastYear(market));
  if (crosshair) {
    const ChartGeometry geometry = widget.Geometry();
    const std::size_t bar = market.bars.size() - 40;
    const QPointF at(CenterOfBar(widget.Range(), geometry.layout.prices, bar),
                     geometry.layout.prices.y + geometry.layout.prices.height * 2 / 3);
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
  }
  shot.Save(chart.window, name);
}

// The whole history with the neural index: the strip marks the days the network was trained on.
void WholeHistoryShot(ShotContext& shot) {
  ChartOptions options;
  options.verdicts = true;
  options.panes = {ChartPane::Neural};
  ShootChart(shot, "chart-whole-history", options, false, true, false);
}
void OneYearShot(ShotContext& shot) { ShootChart(shot, "chart-one-year", YearOptions(), false, false, false); }
void CrosshairShot(ShotContext& shot) { ShootChart(shot, "chart-crosshair", PaneOptions(), false, false, true); }
void DarkShot(ShotContext& shot) { ShootChart(shot, "chart-dark", PaneOptions(), true, false, true); }

// The chart alone at device pixel ratio 2, as a screen of that ratio shows it.
void ScaleTwoShot(ShotContext& shot) {
  QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).remove("chart");
  if (!Trained(shot)) return;
  for (const bool dark : {false, true}) {
    Chart chart(shot, PaneOptions(), dark);
    ChartWidget& widget = *chart.window.Chart();
    widget.SetRange(LastYear(*widget.Market()));
    shot.SaveImage(widget.Image(QSize(900, 560), 2.0), dark ? "chart-scale-2-dark" : "chart-scale-2");
  }
}

}  // namespace

REGISTER_SHOT("chart-whole-history", WholeHistoryShot);
REGISTER_SHOT("chart-one-year", OneYearShot);
REGISTER_SHOT("chart-crosshair", CrosshairShot);
REGISTER_SHOT("chart-dark", DarkShot);
REGISTER_SHOT("chart-scale-2", ScaleTwoShot);
