/*
 * Runs the dialogs of the longer jobs: each function builds its widgets, waits in a modal exec and
 * hands the answer back by return value, by reference or through the caller's callbacks. Table
 * cells carry the index of their row in the caller's data, so callbacks name the right row even
 * after sorting. Many handlers capture local variables or the caller's view by reference, which
 * holds because exec returns before those go. The import and training dialogs write to the
 * caller's arguments only once accepted, so cancelling leaves them as they were.
 */
#include "platform/qt/QtJobViews.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <set>

#include "platform/qt/TickedMarkets.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // file names and header fields are never markup
  label->setWordWrap(true);
  return label;
}

// A cell that sorts as a number when its column holds numbers; a blank one sorts first.
class Cell : public QTableWidgetItem {
 public:
  Cell(const QString& text, bool numeric) : QTableWidgetItem(text), numeric_(numeric) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (numeric) setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Numbers compare by value, so "9" stands before "10", which as text would come first. If only
  // one of the two reads as a number, the other is the smaller: blank against "5" gives true. Two
  // cells that are not numbers compare as text, which keeps the order consistent for the sort.
  bool operator<(const QTableWidgetItem& other) const override {
    if (!numeric_) return text() < other.text();
    bool mine = false, theirs = false;
    const double a = text().toDouble(&mine), b = other.text().toDouble(&theirs);
    if (mine != theirs) return !mine;
    return mine ? a < b : text() < other.text();
  }

 private:
  bool numeric_;
};

// Puts `rows` into `table`, whose columns are set.
void FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows,
               const std::vector<bool>& numeric) {
  // Sorting must be off while this runs: a sorted table may move a row as soon as a cell is set,
  // and the next cells would land in the wrong row. QtShowTable therefore turns sorting on only
  // after the table is filled.
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < table->columnCount(); ++c) {
      // A row shorter than the headings is filled up with blank cells, so code that reads column 0
      // finds an item in every row.
      const std::string text = c < static_cast<int>(rows[r].size()) ? rows[r][c] : std::string();
      // Columns beyond the end of `numeric` count as text.
      auto* cell = new Cell(Q(text), c < static_cast<int>(numeric.size()) && numeric[c]);
      cell->setData(Qt::UserRole, r);  // the row's index in the table given, whatever the order
      table->setItem(r, c, cell);
    }
  }
  table->resizeColumnsToContents();
}

QTableWidget* MakeTable(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows,
                        const std::vector<bool>& numeric, QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
  table->setObjectName(QStringLiteral("table"));
  QStringList labels;
  for (const std::string& heading : headings) labels << Q(heading);
  table->setHorizontalHeaderLabels(labels);
  table->verticalHeader()->hide();
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FillTable(table, rows, numeric);
  return table;
}

// A table that tells Enter on its current row instead of moving down.
class EnterTable : public QObject {
 public:
  EnterTable(QTableWidget* table, std::function<void(int)> onEnter)
      : QObject(table), table_(table), onEnter_(std::move(onEnter)) {
    // The table is this object's parent, so a bare new is enough: the filter is deleted along with
    // the table.
    table->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Without a current row the item is null and nothing is called, but the key is still taken
    // below so that it cannot press a button of the dialog.
    if (QTableWidgetItem* item = table_->item(table_->currentRow(), 0)) onEnter_(item->data(Qt::UserRole).toInt());
    return true;
  }

 private:
  QTableWidget* table_;
  std::function<void(int)> onEnter_;
};

// Enter in a table's filter field: where a row that the filter shows is highlighted, what Enter
// on that row does; else the focus moves to the table, on the first row shown. The key never
// reaches the dialog, which would close.
class EnterInFilter : public QObject {
 public:
  EnterInFilter(QLineEdit* filter, QTableWidget* table, std::function<void(int)> onEnter)
      : QObject(filter), table_(table), onEnter_(std::move(onEnter)) {
    filter->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const int current = table_->currentRow();
    // The current row alone is not enough: it stays current when the filter hides it, and it can
    // be current without being selected.
    const bool highlighted =
        current >= 0 && !table_->isRowHidden(current) && table_->selectionModel()->isRowSelected(current, {});
    // Without a handler a highlighted row only gets the focus, further down.
    if (highlighted && onEnter_) {
      onEnter_(table_->item(current, 0)->data(Qt::UserRole).toInt());
      return true;
    }
    if (!highlighted)
      for (int r = 0; r < table_->rowCount(); ++r)
        if (!table_->isRowHidden(r)) {
          // This also makes the row current, which is where EnterTable looks on the next Enter. If
          // rows 0 and 1 are hidden, row 2 is taken; if all are hidden, only the focus moves.
          table_->selectRow(r);
          break;
        }
    table_->setFocus(Qt::OtherFocusReason);
    return true;
  }

 private:
  QTableWidget* table_;
  std::function<void(int)> onEnter_;
};

}  // namespace

std::vector<std::string> QtChooseFilesToOpen(QWidget* owner, const std::string& caption, const std::string& filter) {
  QFileDialog dialog(owner, Q(caption), QString(), Q(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the same dialog on every desktop, and for the tests
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  std::vector<std::string> files;
  // Cancelling gives an empty list.
  if (dialog.exec() != QDialog::Accepted) return files;
  for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
  return files;
}

std::string QtChooseFileToSave(QWidget* owner, const std::string& caption, const std::string& filter,
                               const std::string& suggestion) {
  QFileDialog dialog(owner, Q(caption), QString(), Q(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The safe replacement and its question come after: the dialog asks nothing itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile(Q(suggestion));
  // An empty string tells the caller that nothing was chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

bool QtAskYesNo(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No, owner);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);  // replacing a file is never the default
  // Closing the box in any other way counts as No.
  return box.exec() == QMessageBox::Yes;
}

namespace {

// The index among "day first" and "month first" of the order that the user's locale writes dates in.
int LocaleDateOrder() {
  const QString form = QLocale().dateFormat(QLocale::ShortFormat);
  const int day = form.indexOf(QLatin1Char('d')), month = form.indexOf(QLatin1Char('M'));
  // "dd.MM.yy" has its day at 0 and its month at 3, which gives 0; "M/d/yy" has the month at 0 and
  // the day at 2, which gives 1. If either letter is missing, day first is assumed.
  return day >= 0 && month >= 0 && month < day ? 1 : 0;
}

}  // namespace

bool QtConfirmImport(QWidget* owner, const ImportPreview& given, std::string& target) {
  // A working copy: choosing a date order is done on it and the widgets are drawn from it, while
  // the caller's preview stays unchanged.
  ImportPreview preview = given;
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("CSV Import Preview"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(PlainLabel("File: " + Q(preview.file), &dialog));
  // The facts have a widget of their own, so their labels can be replaced later without losing
  // their place in the dialog.
  auto* facts = new QWidget(&dialog);
  auto* factsLayout = new QVBoxLayout(facts);
  factsLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(facts);
  QComboBox* order = nullptr;
  if (!preview.dateOrders.empty()) {
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(
        PlainLabel(QStringLiteral("The dates do not tell the order of day and month. Read them:"), &dialog));
    order = new QComboBox(&dialog);
    order->setObjectName(QStringLiteral("dateOrder"));
    for (const std::string& choice : preview.dateOrders) order->addItem(Q(choice));
    orderRow->addWidget(order);
    layout->addLayout(orderRow);
  }
  layout->addWidget(PlainLabel(QStringLiteral("The first bars as they will be written:"), &dialog));
  // Starts with headings only; show puts the rows in.
  QTableWidget* rows = MakeTable(preview.headings, {}, std::vector<bool>(5, true), &dialog);
  rows->setMinimumHeight(180);
  layout->addWidget(rows);
  layout->addWidget(PlainLabel(QStringLiteral("Rows left out:"), &dialog));
  auto* dropped = new QListWidget(&dialog);
  dropped->setObjectName(QStringLiteral("dropped"));
  dropped->setMaximumHeight(80);
  layout->addWidget(dropped);
  // Draws everything that depends on the date order from the working copy; it runs once at the
  // start and again after each change of the order.
  const auto show = [&] {
    // takeAt only unhooks an entry from the layout, so both the label and its layout item have to
    // be deleted here, or old facts would stay on screen.
    while (QLayoutItem* item = factsLayout->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (const std::string& fact : preview.facts) factsLayout->addWidget(PlainLabel(Q(fact), facts));
    rows->setRowCount(0);
    FillTable(rows, preview.firstRows, std::vector<bool>(5, true));
    dropped->clear();
    if (preview.dropped.empty()) dropped->addItem(QStringLiteral("none"));
    for (const std::string& note : preview.dropped) dropped->addItem(Q(note));
  };
  if (order != nullptr) {
    // A negative dateOrder means that none is set yet, so the user's locale decides. With -1 and a
    // locale that writes "M/d/yy" the second choice is picked; the clamp brings it back to 0 if
    // there is only one.
    const int first = preview.dateOrder >= 0 ? preview.dateOrder : LocaleDateOrder();
    order->setCurrentIndex(std::clamp(first, 0, order->count() - 1));
    // The index was set before the signal is connected, so the handler below has not heard of it;
    // the first choice must be applied by hand for the preview to match the box.
    if (preview.chooseDateOrder) preview.chooseDateOrder(preview, order->currentIndex());
    QObject::connect(order, &QComboBox::currentIndexChanged, &dialog, [&](int index) {
      if (preview.chooseDateOrder) preview.chooseDateOrder(preview, index);
      show();
    });
  }
  show();
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(PlainLabel(QStringLiteral("Market file in the data directory:"), &dialog));
  auto* name = new QLineEdit(Q(preview.target), &dialog);
  name->setObjectName(QStringLiteral("target"));
  targetRow->addWidget(name, 1);
  layout->addLayout(targetRow);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Never smaller than what the facts, the table and the list need.
  const QSize needed = dialog.sizeHint();
  // The size hint is taken after show has filled the widgets. A hint of 700 by 400 gives a window
  // of 700 by 520.
  dialog.resize(std::max(560, needed.width()), std::max(520, needed.height()));
  if (dialog.exec() != QDialog::Accepted) return false;
  target = name->text().toStdString();
  return true;
}

bool QtChooseTraining(QWidget* owner, TrainingChoice& choice) {
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Train Neural Nets"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(PlainLabel(QStringLiteral("Markets to train:"), &dialog));
  auto* all = new QRadioButton(QStringLiteral("Every market file of the data directory"), &dialog);
  auto* selection = new QRadioButton(QStringLiteral("The selected markets"), &dialog);
  all->setObjectName(QStringLiteral("all"));
  selection->setObjectName(QStringLiteral("selection"));
  // With no markets selected this choice would tick nothing, so it is not offered.
  selection->setEnabled(!choice.selected.empty());
  layout->addWidget(all);
  layout->addWidget(selection);
  auto* markets = new TickedMarkets(choice.files, &dialog);
  layout->addWidget(markets, 1);
  // A switch between the two buttons sends a signal from each; only the one turned on sets the
  // ticks.
  QObject::connect(all, &QRadioButton::toggled, [&](bool on) {
    if (on) markets->TickOnly(choice.files);
  });
  QObject::connect(selection, &QRadioButton::toggled, [&](bool on) {
    if (on) markets->TickOnly(choice.selected);
  });
  auto* seedRow = new QHBoxLayout;
  seedRow->addWidget(PlainLabel(QStringLiteral("Seed:"), &dialog));
  auto* seed = new QLineEdit(QString::number(choice.seed), &dialog);
  seed->setObjectName(QStringLiteral("seed"));
  // Nineteen digits are at most 9999999999999999999, which still fits the unsigned 64-bit number
  // read at the end. The validator lets the field be empty while typing, so allowTrain tests for
  // that itself.
  seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,19}")), seed));
  seedRow->addWidget(seed, 1);
  layout->addLayout(seedRow);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* train = buttons->addButton(QStringLiteral("Train"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Train, once there is a market ticked and a seed.
  const auto allowTrain = [&] { train->setEnabled(markets->AnyTicked() && !seed->text().isEmpty()); };
  QObject::connect(markets, &TickedMarkets::TicksChanged, allowTrain);
  QObject::connect(seed, &QLineEdit::textChanged, allowTrain);
  // Checked only now, with the handlers connected, so that this very change ticks all the files.
  all->setChecked(true);
  layout->addWidget(buttons);
  dialog.resize(380, 420);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The ticks decide, not the radio button that last set them.
  choice.chosen = markets->Ticked();
  choice.seed = seed->text().toULongLong();
  return true;
}

void QtShowTable(QWidget* owner, const TableView& view) {
  QDialog dialog(owner);
  dialog.setWindowTitle(Q(view.caption));
  auto* layout = new QVBoxLayout(&dialog);
  QLineEdit* filter = nullptr;
  if (view.filterable) {
    auto* row = new QHBoxLayout;
    row->addWidget(PlainLabel(QStringLiteral("Show markets whose name holds:"), &dialog));
    filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("filter"));
    row->addWidget(filter, 1);
    layout->addLayout(row);
  }
  QTableWidget* table = MakeTable(view.headings, view.rows, view.numeric, &dialog);
  // There may be fewer tips than columns; columns without one keep none.
  for (int c = 0; c < static_cast<int>(view.headingTips.size()) && c < table->columnCount(); ++c)
    if (!view.headingTips[c].empty()) table->horizontalHeaderItem(c)->setToolTip(Q(view.headingTips[c]));
  // The rows first stand in the order given; a click on a heading sorts.
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Turning sorting on sorts at once by the column of the indicator; the -1 set just before means
  // no column, so the given order stays until a click.
  table->setSortingEnabled(view.sortable);
  if (view.sortable) table->horizontalHeader()->setSortIndicatorShown(true);
  layout->addWidget(table, 1);
  if (filter != nullptr) {
    // Looks in the first column only and ignores case: "gol" keeps "GOLD". An empty field is part
    // of every name, so clearing it shows all rows again.
    QObject::connect(filter, &QLineEdit::textChanged, [table](const QString& text) {
      for (int r = 0; r < table->rowCount(); ++r)
        table->setRowHidden(r, !table->item(r, 0)->text().contains(text, Qt::CaseInsensitive));
    });
  }
  if (view.onDoubleClick) {
    // Any cell will do, since each cell of a row carries the row's index.
    QObject::connect(table, &QTableWidget::itemDoubleClicked,
                     [&view](QTableWidgetItem* item) { view.onDoubleClick(item->data(Qt::UserRole).toInt()); });
  }
  if (view.onEnter) new EnterTable(table, view.onEnter);
  // Installed even when there is no Enter handler, since Enter in the filter would otherwise reach
  // the dialog and press a button.
  if (filter != nullptr) new EnterInFilter(filter, table, view.onEnter);
  if (!view.note.empty()) layout->addWidget(PlainLabel(Q(view.note), &dialog));
  auto* buttons = new QDialogButtonBox(&dialog);
  if (view.onSave) {
    QPushButton* save = buttons->addButton(QStringLiteral("Save as CSV..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("save"));
    // Push buttons in a dialog are automatic defaults unless told otherwise, and Enter would then
    // click one.
    save->setAutoDefault(false);
    QObject::connect(save, &QPushButton::clicked, [&] {
      const std::string file =
          QtChooseFileToSave(&dialog, "Save as CSV", "CSV files (*.csv);;All files (*)", view.saveSuggestion);
      // Empty when the file dialog was cancelled.
      if (!file.empty()) view.onSave(file);
    });
  }
  int chartRow = -1;  // the row whose chart the user asked for
  if (view.onChart) {
    QPushButton* chart = buttons->addButton(QStringLiteral("Chart..."), QDialogButtonBox::ActionRole);
    chart->setObjectName(QStringLiteral("chart"));
    chart->setAutoDefault(false);
    // A row that the filter hides can still be the current one, but its chart is not offered.
    const auto allowChart = [table, chart] {
      const QTableWidgetItem* current = table->currentItem();
      chart->setEnabled(current != nullptr && !table->isRowHidden(current->row()));
    };
    QObject::connect(table, &QTableWidget::currentItemChanged, allowChart);
    // Connected after the handler that hides the rows, and slots run in the order of connection,
    // so allowChart sees the rows as the new filter text leaves them.
    if (filter != nullptr) QObject::connect(filter, &QLineEdit::textChanged, allowChart);
    // The signals report only changes, so the first state is set by hand.
    allowChart();
    QObject::connect(chart, &QPushButton::clicked, [&] {
      const QTableWidgetItem* current = table->currentItem();
      if (current == nullptr) return;
      // Translates the row on screen into the row of the caller's data; after a sort the two
      // differ.
      chartRow = table->item(current->row(), 0)->data(Qt::UserRole).toInt();
      dialog.accept();
    });
  }
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setAutoDefault(false);  // Enter in the table is the table's
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // Column widths of 300 in total give 340, which is raised to 420; a total of 1500 is cut to
  // 1200.
  int width = 40;
  for (int c = 0; c < table->columnCount(); ++c) width += table->columnWidth(c);
  dialog.resize(std::min(std::max(width, 420), 1200), 480);
  table->setFocus();
  dialog.exec();
  // The chart opens only after the table dialog has closed. Leaving by OK or Escape keeps -1, and
  // nothing is called.
  if (chartRow >= 0) view.onChart(chartRow);
}
