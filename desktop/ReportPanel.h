#pragma once
// The report panel: the report of the highlighted market, section by section (its basic report
// as the Basic Report dialog shows it, the last day's indicators, the network's figures), or
// the step of the road that has not run yet.
#include <QTextBrowser>

#include "core/MarketReport.h"

class ReportPanel : public QTextBrowser {
  Q_OBJECT
 public:
  explicit ReportPanel(QWidget* parent = nullptr);
  void Show(const MarketReport& report);
  // Adds or replaces the section of the same title, when it is the report of `market` shown.
  void ShowSection(const std::string& market, const ReportSection& section);
  // No market highlighted.
  void ShowNothing();
  const MarketReport& Shown() const { return shown_; }
  // Room for the labels and values side by side.
  QSize sizeHint() const override;

 private:
  void Render();
  MarketReport shown_;
};
