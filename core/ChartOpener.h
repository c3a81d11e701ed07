#pragma once
// Reports > Chart... opens the chart's window, which lives in the desktop's own Qt layer above
// this one: the desktop program hands the main window the way to open it at start. A front end
// that gives none (orvant-cli) has no chart window.
#include <functional>

class TMainWindow;

using ChartOpener = std::function<void(TMainWindow& window)>;

void SetChartOpener(ChartOpener opener);
// Opens the chart for `window`'s directories; without an opener, says that there is none.
void OpenChart(TMainWindow& window);
