#pragma once
// The markets a job works on, ticked in a list: a field that shows only the markets whose name
// holds its text, the list with a tick per market, and Tick All, Untick All and Tick Only Shown,
// so that a few of thousands of markets are chosen in a few keys. Training and the update use it.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

class TickedMarkets : public QWidget {
  Q_OBJECT
 public:
  // Every market of `files` listed and ticked.
  TickedMarkets(const std::vector<std::string>& files, QWidget* parent);

  bool AnyTicked() const;
  std::vector<std::string> Ticked() const;  // in the order listed
  // Ticks exactly the markets of `files`.
  void TickOnly(const std::vector<std::string>& files);

 signals:
  void TicksChanged();

 private:
  // Sets every tick in one pass, then tells once.
  void TickWhere(const std::function<bool(int row)>& ticked);

  QLineEdit* filter_;
  QListWidget* markets_;
};
