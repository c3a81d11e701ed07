#pragma once
// The workspace's market list on screen: a filter field, Tick All, Untick All and Tick Shown,
// and the table of markets. A data directory's rows are read from the ends of its files: the
// first screen at once, the rest on a thread of its own, appended as they come. The ticks are
// remembered per data directory in the user's settings.
#include <QElapsedTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "core/MarketList.h"

class QLabel;
class QLineEdit;
class QTableView;
class MarketTableModel;
class MarketTable;

class MarketListView : public QWidget {
  Q_OBJECT
 public:
  explicit MarketListView(QWidget* parent = nullptr);
  ~MarketListView() override;

  // Lists the market files of `directory`, dates with the century of `currentYear`. The rows
  // of the first screen are there when it returns; Filled() tells when the rest are.
  void Load(const QString& directory, int currentYear);
  // Whether the rows of the last Load are all there.
  bool IsFilled() const { return filled_; }
  const QString& Directory() const { return directory_; }

  MarketList& List() { return list_; }
  MarketTableModel& Model() const { return *model_; }
  // What the list says under its filter: how many markets it shows and holds, or why the data
  // directory cannot be listed.
  QString CountText() const;
  QTableView& Table() const;
  QLineEdit& FilterField() const { return *filter_; }
  // The file of the highlighted market, or empty.
  QString CurrentFile() const;
  // Highlights the market of `file` when the list shows it.
  void SetCurrentFile(const QString& file);
  // Runs `change` on the list, keeping the highlighted market; saves the ticks when the change
  // touches them.
  void ChangeList(const std::function<void(MarketList&)>& change, bool ticks = false);

 signals:
  void CurrentChanged(const QString& file);
  void Filled();

 private:
  void Tell(const QString& file);
  void StopFill();
  void AddRows(unsigned generation, std::vector<MarketRow> rows, bool last);
  void SaveTicks() const;
  void RestoreTicks();
  void UpdateCount();

  MarketList list_;
  MarketTableModel* model_ = nullptr;
  MarketTable* table_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QLabel* count_ = nullptr;
  QString directory_;
  QString told_;        // the market CurrentChanged told last
  QString unlistable_;  // why the data directory cannot be listed; empty when it can
  bool filled_ = true;
  unsigned generation_ = 0;
  std::thread filler_;
  std::shared_ptr<std::atomic<bool>> stop_;
};
