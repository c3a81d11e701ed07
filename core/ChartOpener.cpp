/*
 * Keeps one program-wide opener in a function-local static; while it is empty, opening a chart
 * shows a refusal.
 */
#include "core/ChartOpener.h"

#include "core/TMainWindow.h"

namespace {

ChartOpener& Opener() {
  static ChartOpener opener;
  return opener;
}

}  // namespace

void SetChartOpener(ChartOpener opener) { Opener() = std::move(opener); }

void OpenChart(TMainWindow& window) {
  if (Opener())
    Opener()(window);
  else
    window.ShowRefusal("This program has no chart window.");
}
