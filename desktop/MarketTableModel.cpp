/*
 * Presents the visible part of a MarketList to Qt's table views, keeping no rows of its own: row n
 * here is the n-th market that the list shows. Ticks set in a view go straight into the list and
 * are announced by TicksChanged. Sorting reorders the list itself and moves the views' persistent
 * indexes along by file name.
 */
#include "desktop/MarketTableModel.h"

// The list is held by reference and must outlive any use of the model.
MarketTableModel::MarketTableModel(MarketList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

int MarketTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(list_.VisibleCount());
}

int MarketTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kMarketColumns; }

QVariant MarketTableModel::data(const QModelIndex& index, int role) const {
  // An index beyond the visible rows gets an empty value instead of reaching past the list.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const MarketRow& row = list_.Visible(static_cast<std::size_t>(index.row()));
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(row.cells[column]);
    // The market's cell explains what is wrong with its file, if anything; other cells repeat
    // their text, which helps where a column is too narrow.
    case Qt::ToolTipRole:
      return column == static_cast<int>(MarketColumn::Market) && !row.problem.empty()
                 ? QString::fromStdString(row.problem)
                 : QString::fromStdString(row.cells[column]);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(MarketColumns()[column].numeric ? Qt::AlignRight | Qt::AlignVCenter
                                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
      // An empty value means no box at all, unlike Unchecked, which draws an empty one.
      if (column != 0) return {};
      return list_.Ticked(row.file) ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool MarketTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || index.column() != 0 || index.row() >= rowCount()) return false;
  const MarketRow& row = list_.Visible(static_cast<std::size_t>(index.row()));
  // Only Checked ticks the market; any other value unticks it.
  list_.SetTicked(row.file, value.toInt() == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit TicksChanged();
  return true;
}

Qt::ItemFlags MarketTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Without this flag a click on the box would never reach setData.
  if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant MarketTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kMarketColumns) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(MarketColumns()[section].heading);
  if (role == Qt::ToolTipRole) return QString::fromUtf8(MarketColumns()[section].about);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(MarketColumns()[section].numeric ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

void MarketTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kMarketColumns) return;
  // Views save their persistent indexes on this signal, so it must precede the reordering.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The current row and the selection stay on their markets.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::string> files;
  // The files are noted while the row numbers still have their old meaning; files[i] belongs to
  // before[i].
  for (const QModelIndex& index : before) files.push_back(list_.Visible(static_cast<std::size_t>(index.row())).file);
  list_.SortBy(MarketColumns()[column].column, order == Qt::AscendingOrder);
  for (int i = 0; i < before.size(); ++i) {
    const int row = list_.VisibleIndexOf(files[static_cast<std::size_t>(i)]);
    // A highlighted market that sorts from row 5 to row 0 takes its index along, in the same
    // column. One no longer shown gets an invalid index.
    changePersistentIndex(before[i], row < 0 ? QModelIndex() : index(row, before[i].column()));
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString MarketTableModel::FileAt(int row) const {
  // Callers pass -1 when no row is current and rely on the empty name.
  if (row < 0 || row >= rowCount()) return {};
  return QString::fromStdString(list_.Visible(static_cast<std::size_t>(row)).file);
}
