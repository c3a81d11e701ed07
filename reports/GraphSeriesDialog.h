#pragma once
// "GRAPHS": eleven check boxes choose the series of the market graph (checkBoxData), and
// "View" opens the graph (DIA_16) of the market in MarketName.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& GraphSeriesTemplate();

// The check box of series `index` (0 to 10) is control kFirstSeriesBox + index.
constexpr int kFirstSeriesBox = 104;
constexpr int kSeriesCount = 11;

class GraphSeriesDialog : public TDialog {
 public:
  GraphSeriesDialog(TWindow* parent, std::string_view templateName);

  void SetupWindow() override;
  // "View": opens the market graph.
  void RTDIA_2103();
  // The series boxes; each toggles its own flag of checkBoxData.
  void RTDIA_2104() { ToggleSeries(0); }
  void RTDIA_2105() { ToggleSeries(1); }
  void RTDIA_2106() { ToggleSeries(2); }
  void RTDIA_2107() { ToggleSeries(3); }
  void RTDIA_2108() { ToggleSeries(4); }
  void RTDIA_2109() { ToggleSeries(5); }
  void RTDIA_2110() { ToggleSeries(6); }
  void RTDIA_2111() { ToggleSeries(7); }
  void RTDIA_2112() { ToggleSeries(8); }
  void RTDIA_2113() { ToggleSeries(9); }
  void RTDIA_2114() { ToggleSeries(10); }

  TStatic Static117;

 private:
  void ToggleSeries(int index);
};
