/*
 * Keeps a row of controls and one chart in step, with the options held by the chart rather than by
 * the controls. A control that changes runs OptionsChanged, which reads all of them into one
 * ChartOptions for the chart; the chart's Changed signal runs SyncControls, which writes the
 * options back with the controls' signals blocked, so the two cannot chase each other. Picking a
 * market goes through ShowPicked, after FillPicker has listed the data directory. Open shares a
 * single window among all its callers, and export, copy and print take their picture from the
 * chart.
 */
#include "desktop/ChartWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "desktop/ChartWidget.h"
#include "platform/qt/QPainterSurface.h"
#include "reports/ChartMarket.h"

namespace {

// One key for all data directories: FillPicker looks the stored file name up in whichever
// directory is listed.
const char kLastMarketKey[] = "chart/lastMarket";

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString ProblemMessage(const Problem& problem) { return Text(ProblemLine(problem)); }

// A configured directory as the chart's reader takes it.
std::string Directory(const std::string& path) {
  // An empty path stands for the current directory. Open compares the results as text, and
  // absoluteFilePath leaves "." and ".." in place, so "data" and "./data" count as two
  // directories.
  return QDir::current().absoluteFilePath(QString::fromStdString(path.empty() ? "." : path)).toStdString();
}

// The menu is a child of the button and goes with it. InstantPopup opens it on a plain click, as
// the button has no action of its own.
QToolButton* MenuButton(const QString& title, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(title);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMenu(new QMenu(button));
  return button;
}

}  // namespace

ChartWindow::ChartWindow(std::string dataDir, std::string netsDir, QWidget* parent)
    : QWidget(parent), dataDir_(std::move(dataDir)), netsDir_(std::move(netsDir)) {
  setWindowTitle("Chart");
  setObjectName("ChartWindow");
  chart_ = new ChartWidget(this);
  picker_ = new QComboBox(this);
  picker_->setObjectName("market");
  picker_->setMinimumContentsLength(14);
  style_ = new QComboBox(this);
  // The order is that of ChartStyle: the index is cast to the enum in OptionsChanged and back in
  // SyncControls.
  style_->addItems({"Candles", "OHLC bars", "Close line"});
  log_ = new QCheckBox("&Log scale", this);
  verdicts_ = new QCheckBox("&Verdicts", this);
  overlays_ = MenuButton("&Overlays", this);
  // An action's place in the menu is the value of its ChartOverlay. SyncControls and
  // OptionsChanged count on that, so nothing else, not even a separator, may be put into this
  // menu.
  for (std::size_t o = 0; o < kChartOverlayCount; ++o) {
    const ChartSeries series = InfoOf(static_cast<ChartOverlay>(o)).series;
    QAction* action = overlays_->menu()->addAction(InfoOf(series).label);
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, &ChartWindow::OptionsChanged);
  }
  panes_ = MenuButton("&Panes", this);
  // As with the overlays, the place in the menu is the value of the ChartPane.
  for (std::size_t p = 0; p < kChartPaneCount; ++p) {
    QAction* action = panes_->menu()->addAction(InfoOf(static_cast<ChartPane>(p)).title);
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, &ChartWindow::OptionsChanged);
  }
  compare_ = new QComboBox(this);
  compare_->setObjectName("compare");
  auto* exportButton = new QPushButton("&Export...", this);
  auto* copyButton = new QPushButton("&Copy", this);
  auto* printButton = new QPushButton("P&rint...", this);
  note_ = new QLabel(this);
  note_->setObjectName("note");

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel("&Market:", this));
  // The label's mnemonic moves the focus only once it has a buddy; item 0 is the label just added.
  static_cast<QLabel*>(bar->itemAt(0)->widget())->setBuddy(picker_);
  bar->addWidget(picker_);
  bar->addWidget(style_);
  bar->addWidget(log_);
  bar->addWidget(overlays_);
  bar->addWidget(panes_);
  bar->addWidget(verdicts_);
  bar->addWidget(new QLabel("Compare:", this));
  bar->addWidget(compare_);
  bar->addStretch(1);
  bar->addWidget(exportButton);
  bar->addWidget(copyButton);
  bar->addWidget(printButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(note_);
  layout->addWidget(chart_, 1);

  // Filled before the connections below are made, so that filling the comparison's list does not
  // reach the chart yet.
  FillPicker();
  connect(picker_, &QComboBox::currentIndexChanged, this, &ChartWindow::ShowPicked);
  connect(style_, &QComboBox::currentIndexChanged, this, &ChartWindow::OptionsChanged);
  connect(log_, &QCheckBox::toggled, this, &ChartWindow::OptionsChanged);
  connect(verdicts_, &QCheckBox::toggled, this, &ChartWindow::OptionsChanged);
  // Index 0 is "(none)" and -1 a list being cleared; both remove the comparison.
  connect(compare_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const std::optional<Problem> problem =
        chart_->SetCompare(index <= 0 ? std::string() : compare_->currentText().toStdString());
    note_->setText(problem ? ProblemMessage(*problem) : QString());
  });
  connect(chart_, &ChartWidget::Changed, this, &ChartWindow::SyncControls);
  connect(exportButton, &QPushButton::clicked, this, &ChartWindow::ExportPicture);
  connect(copyButton, &QPushButton::clicked, this, &ChartWindow::CopyPicture);
  connect(printButton, &QPushButton::clicked, this, &ChartWindow::PrintPicture);
  resize(1100, 700);
  // Called by hand, since FillPicker keeps the picker's signal from doing it.
  ShowPicked();
}

QString ChartWindow::Note() const { return note_->text(); }

void ChartWindow::FillPicker() {
  // The picker stays silent while it is refilled, so callers run ShowPicked afterwards. The
  // comparison's list is not blocked: when Open refills it for another directory, its index drops
  // to -1 and then becomes 0, which takes the old comparison off the chart.
  const QSignalBlocker blocker(picker_);
  picker_->clear();
  compare_->clear();
  compare_->addItem("(none)");
  std::vector<std::string> files;
  // Returning here leaves the picker empty and the comparison with "(none)" alone.
  if (const std::optional<Problem> problem = ListChartMarkets(dataDir_, files)) {
    note_->setText(ProblemMessage(*problem));
    return;
  }
  if (files.empty()) {
    note_->setText("The data directory " + Text(dataDir_) + " holds no market files.");
    return;
  }
  for (const std::string& file : files) {
    picker_->addItem(Text(file));
    compare_->addItem(Text(file));
  }
  // The market charted last, where the directory still holds it.
  const int last =
      picker_->findText(QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).value(kLastMarketKey).toString());
  // findText gives -1 for a market that is gone or was never stored, and the first one is taken
  // instead.
  picker_->setCurrentIndex(last >= 0 ? last : 0);
}

void ChartWindow::ShowPicked() {
  // With nothing to pick, the note FillPicker wrote must stay.
  if (picker_->count() == 0) return;
  const QString file = picker_->currentText();
  // The comparison is tried only after the market was read, so the note tells the market's own
  // problem first.
  std::optional<Problem> problem = chart_->ShowMarket(dataDir_, netsDir_, file.toStdString());
  // The market compared stays compared.
  if (!problem && compare_->currentIndex() > 0) problem = chart_->SetCompare(compare_->currentText().toStdString());
  note_->setText(problem ? ProblemMessage(*problem) : QString());
  // A file that could not be read leaves no market, and the last good choice stays remembered.
  if (chart_->Market() != nullptr)
    QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).setValue(kLastMarketKey, file);
  setWindowTitle("Chart - " + file);
  // The chart remembers its options per market, so the controls have to take on those of the one
  // just shown.
  SyncControls();
}

void ChartWindow::SyncControls() {
  const ChartOptions options = chart_->Options();
  // Unblocked, the first setter would run OptionsChanged while the other controls still hold old
  // values, and the chart would get a mixture: the new style with the old log scale, for instance.
  const QSignalBlocker a(style_), b(log_), c(verdicts_);
  style_->setCurrentIndex(static_cast<int>(options.style));
  log_->setChecked(options.logScale);
  verdicts_->setChecked(options.verdicts);
  const QList<QAction*> overlays = overlays_->menu()->actions();
  for (qsizetype o = 0; o < overlays.size(); ++o) {
    // The blocker lasts for one action, whose toggled signal leads to OptionsChanged as well.
    const QSignalBlocker d(overlays[o]);
    overlays[o]->setChecked(options.overlays[static_cast<std::size_t>(o)]);
  }
  const QList<QAction*> panes = panes_->menu()->actions();
  for (qsizetype p = 0; p < panes.size(); ++p) {
    const QSignalBlocker d(panes[p]);
    panes[p]->setChecked(std::find(options.panes.begin(), options.panes.end(), static_cast<ChartPane>(p)) !=
                         options.panes.end());
  }
}

void ChartWindow::OptionsChanged() {
  // Starting from the chart's own options keeps whatever has no control here.
  ChartOptions options = chart_->Options();
  // No selection is -1, which is taken as the first style.
  options.style = static_cast<ChartStyle>(std::max(0, style_->currentIndex()));
  options.logScale = log_->isChecked();
  options.verdicts = verdicts_->isChecked();
  const QList<QAction*> overlays = overlays_->menu()->actions();
  for (qsizetype o = 0; o < overlays.size(); ++o)
    options.overlays[static_cast<std::size_t>(o)] = overlays[o]->isChecked();
  // The list is rebuilt in menu order, whatever order the panes were ticked in: ticking the third
  // and then the first gives first, third.
  options.panes.clear();
  const QList<QAction*> panes = panes_->menu()->actions();
  for (qsizetype p = 0; p < panes.size(); ++p)
    if (panes[p]->isChecked()) options.panes.push_back(static_cast<ChartPane>(p));
  chart_->SetOptions(options);
}

void ChartWindow::ExportPicture() {
  QString filter;
  const QString path = QFileDialog::getSaveFileName(
      this, "Export Chart", QString(), "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)", &filter);
  if (path.isEmpty()) return;
  const QString size =
      QInputDialog::getText(this, "Export Chart", "Size in pixels (width x height):", QLineEdit::Normal,
                            QString("%1x%2").arg(chart_->width()).arg(chart_->height()));
  // Two to four digits on each side of a small x, spaces allowed: "800 x 600" captures 800 and
  // 600.
  const QRegularExpressionMatch match = QRegularExpression("^\\s*(\\d{2,4})\\s*x\\s*(\\d{2,4})\\s*$").match(size);
  // A cancelled dialog returns an empty text, which ends the export without a warning.
  if (size.isEmpty()) return;
  if (!match.hasMatch()) {
    QMessageBox::warning(this, "Export Chart", "The size " + size + " is not WIDTHxHEIGHT in pixels.");
    return;
  }
  // Four digits reach beyond the limits and two can fall below them: "10x9999" becomes 16 by 8192.
  const QSize pixels(std::clamp(match.captured(1).toInt(), 16, 8192), std::clamp(match.captured(2).toInt(), 16, 8192));
  // The path's ending decides the format, in capitals or not: "a.SVG" is a drawing, and an unknown
  // or absent ending gives a PNG.
  const QString lower = path.toLower();
  const PictureFormat format = lower.endsWith(".svg")   ? PictureFormat::Svg
                               : lower.endsWith(".pdf") ? PictureFormat::Pdf
                                                        : PictureFormat::Png;
  if (const std::optional<Problem> problem = chart_->Export(path.toStdString(), format, pixels))
    QMessageBox::warning(this, "Export Chart", ProblemMessage(*problem));
}

void ChartWindow::CopyPicture() {
  // The widget's size counts logical pixels; the ratio makes the copy as fine as the screen.
  QApplication::clipboard()->setImage(chart_->Image(chart_->size(), chart_->devicePixelRatioF()));
}

void ChartWindow::PrintPicture() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) {
    QMessageBox::warning(this, "Print Chart", "The printer could not be started.");
    return;
  }
  // The chart at the window's size, scaled to the page.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSize size = chart_->size();
  // The smaller ratio fits the whole chart without distorting it. A chart of 1100 x 700 on a page
  // of 6600 x 5100 gives 6 and about 7.3, so it is printed 6600 x 4200.
  const double scale = std::min(page.width() / double(size.width()), page.height() / double(size.height()));
  painter.scale(scale, scale);
  // Scene() returns a copy, so taking the crosshair and the status off the print leaves the screen
  // alone.
  ChartScene scene = chart_->Scene();
  scene.crosshair.reset();
  scene.status.clear();
  {
    // The block ends the surface, which draws through the painter, before painter.end().
    QPainterSurface surface(painter, QRect(QPoint(0, 0), size),
                            QPainterSurface::ColorOf(ChartColor(scene.theme, ChartInk::Background)));
    PaintChart(surface, scene);
  }
  painter.end();
}

bool ChartWindow::Pick(const std::string& file) {
  const int index = picker_->findText(Text(file));
  if (index < 0) return false;
  // The signal runs ShowPicked only when the index changes; the market already picked is not read
  // again.
  picker_->setCurrentIndex(index);
  return true;
}

ChartWindow* ChartWindow::Open(const std::string& dataDir, const std::string& netsDir, const std::string& file) {
  // The pointer becomes null when the window is deleted on closing, and the next call makes a new
  // one.
  static QPointer<ChartWindow> open;
  // The directories are set first because FillPicker and ShowPicked read them. ShowPicked has to
  // be called here, as refilling the picker is silent.
  if (open && (open->dataDir_ != dataDir || open->netsDir_ != netsDir)) {
    open->dataDir_ = dataDir;
    open->netsDir_ = netsDir;
    open->FillPicker();
    open->ShowPicked();
  }
  if (!open) {
    open = new ChartWindow(dataDir, netsDir);
    open->setAttribute(Qt::WA_DeleteOnClose);
  }
  // The window already shows a market by now; a file the picker does not list leaves it there.
  if (!file.empty()) open->Pick(file);
  open->show();
  open->raise();
  open->activateWindow();
  return open;
}

void ChartWindow::InstallCommand(TMainWindow& window) {
  window.SetCommandHandler(CM_CHART, [&window] {
    // The paths are read at each command, so directories changed since the installation are used.
    const PathsData& paths = window.State().paths;
    Open(Directory(paths.dataDir), Directory(paths.netsDir));
  });
  window.SetMarketChartOpener([&window](const std::string& file) {
    const PathsData& paths = window.State().paths;
    Open(Directory(paths.dataDir), Directory(paths.netsDir), file);
  });
}
