/*
 * Lists a data directory's markets in a filtered, sortable table without making the user wait for
 * a long directory. Load reads the first rows itself and leaves the rest to a thread, which
 * touches neither the list nor the widgets: it posts chunks that AddRows takes in on the thread of
 * the view. Each Load raises a generation number, and chunks carrying an older one are dropped.
 * Changes by the filter, the buttons and arriving rows go through ChangeList, which keeps the
 * highlight and the scroll position and refreshes the count.
 */
#include "desktop/MarketListView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "desktop/MarketTableModel.h"
#include "platform/DirList.h"

namespace {

// The rows read before Load returns: more than a screen holds.
constexpr std::size_t kFirstScreen = 80;
// The rows the filling thread hands over at once.
constexpr std::size_t kFillChunk = 500;

// A slash in the name would otherwise split the key into groups: "C:/" becomes "433a2f".
QString TicksKey(const QString& directory) {
  // A directory's name may hold anything, a settings key not: the key is the name in hex.
  return QStringLiteral("workspace/ticks/") + QString::fromLatin1(directory.toUtf8().toHex());
}

}  // namespace

// The table: typing a market's first letters highlights it.
class MarketTable : public QTableView {
 public:
  MarketTable(MarketListView& owner, QWidget* parent) : QTableView(parent), owner_(owner) {}

  // Letters typed within the system's keyboard interval build up one prefix, and a pause starts a
  // new one. With row 3 highlighted, a first letter is looked for from row 4, so repeating it
  // after pauses steps through the markets that begin with it; a second letter typed quickly is
  // looked for from row 3.
  void keyboardSearch(const QString& search) override {
    if (typed_.isValid() && typed_.elapsed() > QApplication::keyboardInputInterval()) prefix_.clear();
    typed_.start();
    const QString wanted = prefix_ + search;
    const int from = currentIndex().isValid() ? currentIndex().row() : 0;
    // A longer prefix may still be the highlighted market; a new one starts after it.
    int row = owner_.List().FindPrefix(wanted.toStdString(), prefix_.isEmpty() ? from + 1 : from);
    // Nothing follows the highlighted row, so the search starts at that row, which may match
    // itself.
    if (row < 0 && prefix_.isEmpty()) row = owner_.List().FindPrefix(wanted.toStdString(), from);
    // A letter that leads nowhere is not added to the prefix, so a slip does not spoil what was
    // typed before it.
    if (row < 0) return;
    prefix_ = wanted;
    setCurrentIndex(model()->index(row, 0));
  }

 private:
  MarketListView& owner_;
  QString prefix_;
  QElapsedTimer typed_;
};

MarketListView::MarketListView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("marketList"));
  // The model works on list_ itself, not on a copy, so both show the same rows.
  model_ = new MarketTableModel(list_, this);
  table_ = new MarketTable(*this, this);
  table_->setObjectName(QStringLiteral("marketTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSortingEnabled(true);
  // Sets the first column, ascending, whatever indicator the header started with.
  table_->sortByColumn(0, Qt::AscendingOrder);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  // One fixed height for all rows spares the table measuring their contents as they arrive.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->setSectionsMovable(true);
  // Each column as wide as its heading or a typical value, whichever is wider; the tick's box
  // beside the market's name.
  const QFontMetrics metrics = table_->horizontalHeader()->fontMetrics();
  // The tick's box and a gap, added to the first column only.
  const int box = table_->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
  for (int c = 0; c < kMarketColumns; ++c) {
    const QString heading = QString::fromUtf8(MarketColumns()[c].heading);
    const int value = table_->fontMetrics().horizontalAdvance(QString::fromUtf8(MarketColumns()[c].typical));
    // A heading 60 wide and a typical value 52 wide give max(76, 62) = 76; in the first column a
    // box of 21 makes it 97.
    table_->setColumnWidth(c, std::max(metrics.horizontalAdvance(heading) + 16, value + 10) + (c == 0 ? box : 0));
  }

  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("marketFilter"));
  filter_->setPlaceholderText(tr("Filter markets"));
  filter_->setClearButtonEnabled(true);
  filter_->setAcceptDrops(false);  // files dropped here are the window's
  // The filter changes which markets are shown and not their ticks, so ChangeList is left to save
  // nothing.
  connect(filter_, &QLineEdit::textChanged, this,
          [this](const QString& text) { ChangeList([&](MarketList& list) { list.SetFilter(text.toStdString()); }); });

  // Makes a button that runs one method of the list. The true passed to ChangeList saves the
  // ticks, which these methods change.
  const auto button = [this](const QString& name, const QString& text, void (MarketList::*act)()) {
    auto* push = new QPushButton(text, this);
    push->setObjectName(name);
    push->setAutoDefault(false);
    connect(push, &QPushButton::clicked, this,
            [this, act] { ChangeList([act](MarketList& list) { (list.*act)(); }, true); });
    return push;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(button(QStringLiteral("tickAll"), tr("Tick All"), &MarketList::TickAll));
  buttons->addWidget(button(QStringLiteral("untickAll"), tr("Untick All"), &MarketList::UntickAll));
  buttons->addWidget(button(QStringLiteral("tickShown"), tr("Tick Shown"), &MarketList::TickVisible));
  buttons->addStretch(1);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("marketCount"));
  buttons->addWidget(count_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(filter_);
  layout->addLayout(buttons);
  layout->addWidget(table_, 1);

  // Told once per market highlighted: a list rebuilt under the same market tells nothing.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { Tell(model_->FileAt(current.row())); });
  // Comes from a tick set in the table itself, which does not pass through ChangeList and so has
  // to be saved and counted here.
  connect(model_, &MarketTableModel::TicksChanged, this, [this] {
    SaveTicks();
    UpdateCount();
  });
  UpdateCount();
}

// The thread must be joined before the members go: destroying a joinable std::thread ends the
// program. Chunks still queued are discarded by Qt along with the view.
MarketListView::~MarketListView() { StopFill(); }

QTableView& MarketListView::Table() const { return *table_; }

QString MarketListView::CountText() const { return count_->text(); }

// Without a highlight the row is -1, for which FileAt returns an empty name.
QString MarketListView::CurrentFile() const { return model_->FileAt(table_->currentIndex().row()); }

// A market that the filter hides, or whose row has not come yet, leaves the highlight as it is.
void MarketListView::SetCurrentFile(const QString& file) {
  const int row = list_.VisibleIndexOf(file.toStdString());
  if (row >= 0) table_->setCurrentIndex(model_->index(row, 0));
}

// The highlight is carried over by file name, because a change may move the market to another row.
void MarketListView::ChangeList(const std::function<void(MarketList&)>& change, bool ticks) {
  const QString current = CurrentFile();
  // Rows that arrive while the user looks at the list leave it where it was.
  const int scrolled = table_->verticalScrollBar()->value();
  model_->Change(change);
  table_->verticalScrollBar()->setValue(scrolled);
  if (!current.isEmpty()) {
    const int row = list_.VisibleIndexOf(current.toStdString());
    if (row >= 0) {
      table_->setCurrentIndex(model_->index(row, 0));
    } else {
      // The change hid or removed the highlighted market, so listeners are told that there is
      // none.
      Tell(QString());
    }
  }
  if (ticks) SaveTicks();
  UpdateCount();
}

void MarketListView::Tell(const QString& file) {
  // told_ is set before the signal goes out, so a listener that highlights the same market again
  // causes no second one.
  if (file == told_) return;
  told_ = file;
  emit CurrentChanged(file);
}

// The flag ends the loop and is also given to ReadMarketRows; the join then waits for the thread
// to notice. The wait cannot lock up, as the thread posts its chunks without waiting for them. The
// thread owns a share of the flag, and with no thread running all this does nothing.
void MarketListView::StopFill() {
  if (stop_) stop_->store(true);
  if (filler_.joinable()) filler_.join();
  stop_.reset();
}

void MarketListView::Load(const QString& directory, int currentYear) {
  // The old thread stops first. What it has already posted may still be waiting in the queue, and
  // the new generation makes AddRows drop it.
  StopFill();
  ++generation_;
  // The highlight is kept only when the same directory is read again; the same file name elsewhere
  // is another market.
  const QString current = directory == directory_ ? CurrentFile() : QString();
  directory_ = directory;
  const std::string dir = directory.toStdString();
  // Shared and const: this call and the thread read the same names, which live as long as either
  // needs them.
  auto files =
      std::make_shared<const std::vector<std::string>>(dir.empty() ? std::vector<std::string>{} : ListFiles(dir));
  unlistable_ = QString::fromStdString(UnlistableDataDirectoryText(dir));
  const std::size_t first = std::min(kFirstScreen, files->size());
  std::vector<MarketRow> rows = ReadMarketRows(dir, *files, 0, first, currentYear);
  model_->Change([&](MarketList& list) {
    list.Clear();
    list.Add(std::move(rows));
  });
  // Done before the thread starts; the ticks are put back once per Load, not with each chunk.
  RestoreTicks();
  if (!current.isEmpty()) SetCurrentFile(current);
  filled_ = first == files->size();
  UpdateCount();
  // With 80 files or fewer no thread is started and Filled goes out before Load returns, so
  // listeners must be connected beforehand.
  if (filled_) {
    emit Filled();
    return;
  }
  stop_ = std::make_shared<std::atomic<bool>>(false);
  // Copied for the thread, which must not read the member while a later Load changes it.
  const unsigned generation = generation_;
  filler_ = std::thread([this, dir, files, first, currentYear, generation, stop = stop_] {
    // For 1200 files the first 80 are there already, and chunks start at 80, 580 and 1080. The
    // third is the last, as 1580 reaches past the end; ReadMarketRows is given that end unclipped.
    for (std::size_t at = first; at < files->size() && !stop->load(); at += kFillChunk) {
      std::vector<MarketRow> chunk = ReadMarketRows(dir, *files, at, at + kFillChunk, currentYear, stop.get());
      const bool last = at + kFillChunk >= files->size();
      // Queued, so AddRows runs in the view's thread. The lambda is mutable so that the rows can
      // be moved on rather than copied.
      QMetaObject::invokeMethod(
          this,
          [this, generation, chunk = std::move(chunk), last]() mutable { AddRows(generation, std::move(chunk), last); },
          Qt::QueuedConnection);
    }
  });
}

void MarketListView::AddRows(unsigned generation, std::vector<MarketRow> rows, bool last) {
  if (generation != generation_) return;  // rows of a directory listed before
  ChangeList([&](MarketList& list) { list.Add(std::move(rows)); });
  // ChangeList has just written the count with "reading..." in it; it is written again once
  // filled_ is set.
  if (last) {
    filled_ = true;
    UpdateCount();
    emit Filled();
  }
}

void MarketListView::SaveTicks() const {
  // Before the first Load there is no directory to keep ticks for.
  if (directory_.isEmpty()) return;
  QStringList ticks;
  for (const std::string& file : list_.Ticks()) ticks << QString::fromStdString(file);
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.setValue(TicksKey(directory_), ticks);
}

void MarketListView::RestoreTicks() {
  const QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  std::vector<std::string> ticks;
  // A directory without saved ticks gives an empty list, which is handed over all the same.
  // Nothing is written back here.
  for (const QString& file : settings.value(TicksKey(directory_)).toStringList()) ticks.push_back(file.toStdString());
  model_->Change([&](MarketList& list) { list.SetTicks(ticks); });
}

void MarketListView::UpdateCount() {
  // A directory that cannot be listed is said in a sentence, which wraps; the counts do not.
  count_->setWordWrap(!unlistable_.isEmpty());
  if (!unlistable_.isEmpty()) {
    count_->setText(unlistable_);
    return;
  }
  // While rows are still arriving the total counts those that have come so far, as in "80 of 80
  // shown, 3 ticked, reading...".
  const QString shown = QString::number(list_.VisibleCount());
  const QString all = QString::number(list_.Size());
  const QString ticked = QString::number(list_.TickedFiles().size());
  count_->setText(filled_ ? tr("%1 of %2 shown, %3 ticked").arg(shown, all, ticked)
                          : tr("%1 of %2 shown, %3 ticked, reading...").arg(shown, all, ticked));
}
