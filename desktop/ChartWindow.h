#pragma once
// The chart's window of its own (Reports > Chart...): a market picker over the data directory's
// market files, the chart's style, overlays, panes, verdicts and comparison, and its output
// (export to PNG, SVG or PDF, copy, print).
#include <QWidget>
#include <string>

class ChartWidget;
class TMainWindow;
class QComboBox;
class QLabel;
class QCheckBox;
class QToolButton;

class ChartWindow : public QWidget {
  Q_OBJECT

 public:
  ChartWindow(std::string dataDir, std::string netsDir, QWidget* parent = nullptr);

  ChartWidget* Chart() const { return chart_; }
  QComboBox* Picker() const { return picker_; }
  // What the window says about the data directory or the market, empty when all is well.
  QString Note() const;

  // Opens the window for the directories given, or raises the one open and shows them in it;
  // with `file`, that market of the data directory (for a list's highlighted market).
  static ChartWindow* Open(const std::string& dataDir, const std::string& netsDir, const std::string& file = {});
  // Makes Reports > Chart... of `window` open the chart window on the window's data and
  // neural-net directories (taken from the current directory when relative).
  static void InstallCommand(TMainWindow& window);
  // Picks the market file `file`; false when the picker does not list it.
  bool Pick(const std::string& file);

 private:
  void FillPicker();
  void ShowPicked();
  void OptionsChanged();
  void SyncControls();
  void ExportPicture();
  void CopyPicture();
  void PrintPicture();

  std::string dataDir_, netsDir_;
  ChartWidget* chart_;
  QComboBox* picker_;
  QComboBox* style_;
  QCheckBox* log_;
  QCheckBox* verdicts_;
  QToolButton* overlays_;
  QToolButton* panes_;
  QComboBox* compare_;
  QLabel* note_;
};
