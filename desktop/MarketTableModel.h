#pragma once
// The market list as a table for a view: a row per market the list shows, a column per column
// of the list, the market's tick in the first column. Sorting and filtering are the list's own
// (fast enough for tens of thousands of rows); the model only tells the view.
#include <QAbstractTableModel>

#include "core/MarketList.h"

class MarketTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit MarketTableModel(MarketList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  MarketList& List() const { return list_; }
  // The file of row `row`, or empty.
  QString FileAt(int row) const;
  // Runs `change` on the list (rows added, filter, ticks) and tells the view that everything
  // may have changed.
  template <class Edit>
  void Change(Edit&& change) {
    beginResetModel();
    change(list_);
    endResetModel();
  }

 signals:
  // A tick was set or cleared by the user.
  void TicksChanged();

 private:
  MarketList& list_;
};
