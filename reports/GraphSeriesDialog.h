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
  void RTDIA_2103(TMessage& msg);
  // The series boxes; each toggles its own flag of checkBoxData.
  void RTDIA_2104(TMessage& msg) { ToggleSeries(msg, 0); }
  void RTDIA_2105(TMessage& msg) { ToggleSeries(msg, 1); }
  void RTDIA_2106(TMessage& msg) { ToggleSeries(msg, 2); }
  void RTDIA_2107(TMessage& msg) { ToggleSeries(msg, 3); }
  void RTDIA_2108(TMessage& msg) { ToggleSeries(msg, 4); }
  void RTDIA_2109(TMessage& msg) { ToggleSeries(msg, 5); }
  void RTDIA_2110(TMessage& msg) { ToggleSeries(msg, 6); }
  void RTDIA_2111(TMessage& msg) { ToggleSeries(msg, 7); }
  void RTDIA_2112(TMessage& msg) { ToggleSeries(msg, 8); }
  void RTDIA_2113(TMessage& msg) { ToggleSeries(msg, 9); }
  void RTDIA_2114(TMessage& msg) { ToggleSeries(msg, 10); }

  TStatic Static117;

 private:
  void ToggleSeries(TMessage& msg, int index);
};
