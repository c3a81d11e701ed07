#pragma once
// "GRAPHS": eleven check boxes choose the series of the market graph (checkBoxData), and
// "View" opens the graph of the market in MarketName.
#include "platform/Dialog.h"
#include "reports/GraphSeries.h"

enum class GraphSeriesControl {
  View = 103,
  FirstSeriesBox = 104,  // the check box of each series, in the order of kGraphSeries: 104 to 114
  SeriesFrame = 115,
  ButtonFrame = 116,
  Market = 117,  // the chosen market's name
};

// The check box of `series`.
constexpr ControlId SeriesBox(std::size_t series) {
  return static_cast<int>(GraphSeriesControl::FirstSeriesBox) + static_cast<int>(series);
}
constexpr ControlId SeriesBox(Series series) { return SeriesBox(IndexOf(series)); }

const DialogTemplate& GraphSeriesTemplate();

class GraphSeriesDialog : public TDialog {
 public:
  // Clears every flag of checkBoxData: the dialog opens with no series ticked.
  explicit GraphSeriesDialog(TWindow* parent);

  void SetupWindow() override;

 private:
  // "View", on any notification: opens the market graph.
  void OnView();
  // A series box: toggles the series' flag.
  void OnToggleSeries(std::size_t series);

  TStatic market_;
};
