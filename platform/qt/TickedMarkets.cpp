/*
 * Shows a list of names with a tick each, narrows it by typed text and tells of changed ticks
 * through TicksChanged. Filtering only hides rows, so a hidden market keeps its tick and still
 * counts in AnyTicked and Ticked. The buttons and TickOnly go through TickWhere, which sets the
 * whole list; a tick set by the user reaches the same signal through itemChanged.
 */
#include "platform/qt/TickedMarkets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <set>

TickedMarkets::TickedMarkets(const std::vector<std::string>& files, QWidget* parent)
    : QWidget(parent), filter_(new QLineEdit(this)), markets_(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* filterRow = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Show markets whose name holds:"), this);
  label->setTextFormat(Qt::PlainText);
  filterRow->addWidget(label);
  filter_->setObjectName(QStringLiteral("filter"));
  filter_->setClearButtonEnabled(true);
  filterRow->addWidget(filter_, 1);
  layout->addLayout(filterRow);
  markets_->setObjectName(QStringLiteral("markets"));
  markets_->setUniformItemSizes(true);
  for (const std::string& file : files) {
    // Giving the list as parent adds the item to it and makes the list its owner.
    auto* item = new QListWidgetItem(QString::fromStdString(file), markets_);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(markets_, 1);
  auto* tickRow = new QHBoxLayout;
  const auto button = [&](const QString& text, const QString& name) {
    auto* made = new QPushButton(text, this);
    made->setObjectName(name);
    made->setAutoDefault(false);  // Enter still presses the dialog's button
    tickRow->addWidget(made);
    return made;
  };
  QPushButton* tickAll = button(QStringLiteral("Tick All"), QStringLiteral("tickAll"));
  QPushButton* untickAll = button(QStringLiteral("Untick All"), QStringLiteral("untickAll"));
  QPushButton* tickShown = button(QStringLiteral("Tick Only Shown"), QStringLiteral("tickShown"));
  tickRow->addStretch(1);
  layout->addLayout(tickRow);

  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The case of letters is ignored: "gold" shows GOLD.DAT. An empty text is held by every name,
    // so clearing the field shows all rows.
    for (int i = 0; i < markets_->count(); ++i)
      markets_->item(i)->setHidden(!markets_->item(i)->text().contains(text, Qt::CaseInsensitive));
  });
  connect(tickAll, &QPushButton::clicked, this, [this] { TickWhere([](int) { return true; }); });
  connect(untickAll, &QPushButton::clicked, this, [this] { TickWhere([](int) { return false; }); });
  // Hidden rows lose their ticks: with three markets ticked and one shown, one tick remains.
  connect(tickShown, &QPushButton::clicked, this,
          [this] { TickWhere([this](int i) { return !markets_->item(i)->isHidden(); }); });
  connect(markets_, &QListWidget::itemChanged, this, &TickedMarkets::TicksChanged);
}

bool TickedMarkets::AnyTicked() const {
  for (int i = 0; i < markets_->count(); ++i)
    if (markets_->item(i)->checkState() == Qt::Checked) return true;
  return false;
}

std::vector<std::string> TickedMarkets::Ticked() const {
  std::vector<std::string> ticked;
  for (int i = 0; i < markets_->count(); ++i)
    if (markets_->item(i)->checkState() == Qt::Checked) ticked.push_back(markets_->item(i)->text().toStdString());
  return ticked;
}

// Names not in the list have no effect, and an empty `files` unticks everything.
void TickedMarkets::TickOnly(const std::vector<std::string>& files) {
  const std::set<std::string> wanted(files.begin(), files.end());
  TickWhere([&](int i) { return wanted.count(markets_->item(i)->text().toStdString()) > 0; });
}

void TickedMarkets::TickWhere(const std::function<bool(int row)>& ticked) {
  {
    // Without the blocker, each row whose tick changes would send TicksChanged through
    // itemChanged, thousands of times for a long list.
    const QSignalBlocker blocker(markets_);
    for (int i = 0; i < markets_->count(); ++i)
      markets_->item(i)->setCheckState(ticked(i) ? Qt::Checked : Qt::Unchecked);
  }
  markets_->viewport()->update();
  emit TicksChanged();
}
