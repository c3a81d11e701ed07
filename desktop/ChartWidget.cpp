/*
 * Shows one market as an interactive chart and fills in its per-day values from a background
 * thread. ShowMarket stops the old worker, loads the bars, restores the stored view and starts a
 * new worker, whose batches come back as queued calls to Arrive on the widget's thread. Painting,
 * hit testing and export all start from Scene, which gathers the current view, so input handlers
 * change the view members and ask for a repaint. A change of market has to pass through
 * StopWorker, which also makes batches still queued stale.
 */
#include "desktop/ChartWidget.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSettings>
#include <QStringList>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "analysis/NetStore.h"
#include "platform/qt/QPainterSurface.h"

namespace {

// The days the worker sends at a time: few enough that the panes fill in visibly, many enough
// that the window's events stay few.
constexpr std::size_t kDaysPerDelivery = 128;
// One notch of the wheel, one press of + or -.
constexpr double kZoomStep = 0.85;
// One press of an arrow key: this share of the bars in view.
constexpr double kPanStep = 0.1;

QFontMetrics ChartFontMetrics() { return QFontMetrics(QPainterSurface::FixedFont()); }

// These names go into the stored settings and StyleOfName reads them back, so the two functions
// must change together; both fall back to candles.
const char* StyleName(ChartStyle style) {
  switch (style) {
    case ChartStyle::Ohlc:
      return "ohlc";
    case ChartStyle::Line:
      return "line";
    default:
      return "candles";
  }
}

ChartStyle StyleOfName(const QString& name) {
  if (name == "ohlc") return ChartStyle::Ohlc;
  if (name == "line") return ChartStyle::Line;
  return ChartStyle::Candles;
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports moves only while a button is down, and the crosshair could not
  // follow the cursor.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the widget before a paint, so paintEvent has to cover every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 200);
  options_.overlays[static_cast<std::size_t>(ChartOverlay::Ma18)] = true;
  options_.verdicts = true;
}

ChartWidget::~ChartWidget() { StopWorker(); }

ChartTheme ChartWidget::Theme() const {
  // A dark window colour is a dark palette, whatever the style calls it.
  return palette().color(QPalette::Window).lightness() < 128 ? ChartTheme::Dark : ChartTheme::Light;
}

// A market that fails to load leaves the chart empty and returns its problem. A network or
// in-sample problem is returned too, but the market is shown all the same.
std::optional<Problem> ChartWidget::ShowMarket(const std::string& dataDir, const std::string& netsDir,
                                               const std::string& fileName) {
  StopWorker();
  // Saves the view under the old market's file while market_, range_ and options_ still belong to
  // it.
  if (market_) Remember();
  dataDir_ = dataDir;
  netsDir_ = netsDir;
  auto market = std::make_shared<ChartMarket>();
  std::optional<Problem> problem = LoadChartMarket(dataDir, fileName, QDate::currentDate().year(), *market);
  days_.clear();
  compare_.reset();
  prices_.reset();
  crosshair_.reset();
  inSample_.reset();
  inSampleRecorded_ = false;
  inSampleProblem_.reset();
  drag_ = Drag::None;
  arrived_ = toCompute_ = 0;
  if (problem) {
    market_.reset();
    update();
    emit Changed();
    return problem;
  }
  market_ = market;
  // One entry per bar from the start, so that Arrive can store days by bar index in whatever order
  // they come.
  days_.resize(market_->bars.size());
  // The last year is the default; Recall replaces it only when a view was stored for this market.
  range_ = LastYear(*market_);
  Recall();
  std::optional<Problem> networkProblem;
  std::unique_ptr<NetworkStore> network = LoadChartNetwork(netsDir, market_->name, networkProblem);
  StartWorker(std::move(network));
  update();
  emit Changed();
  // StartWorker sets inSampleProblem_, so it can be read only after that call.
  return networkProblem ? networkProblem : inSampleProblem_;
}

std::optional<Problem> ChartWidget::SetCompare(const std::string& fileName) {
  // The old comparison goes first: an empty name just removes it, and a failed load leaves none.
  compare_.reset();
  if (!fileName.empty()) {
    auto compare = std::make_unique<ChartMarket>();
    if (std::optional<Problem> problem = LoadChartMarket(dataDir_, fileName, QDate::currentDate().year(), *compare)) {
      update();
      return problem;
    }
    compare_ = std::move(compare);
  }
  update();
  emit Changed();
  return std::nullopt;
}

void ChartWidget::StartWorker(std::unique_ptr<NetworkStore> network) {
  auto walk = std::make_shared<ChartHistoryWalk>(market_, std::move(network), ReportLimits{});
  hasNetwork_ = walk->HasNetwork();
  toCompute_ = walk->Days();
  // Worked out here, before the thread starts computing with the same walk.
  ChartInSample inSample = InSampleBars(*market_, *walk, netsDir_ + "/" + market_->name + ".NET");
  inSample_ = inSample.bars;
  inSampleRecorded_ = inSample.recorded;
  inSampleProblem_ = std::move(inSample.problem);
  stop_ = false;
  // The thread carries its own copy of the number, which Arrive compares with the current one to
  // drop batches of an earlier market.
  const unsigned generation = ++generation_;
  worker_ = std::thread([this, walk, generation] {
    // The latest days first: the view opens on them.
    std::size_t end = walk->Days();
    while (end > 0 && !stop_) {
      // Batches run backwards while the days inside each run forwards: 300 days go out as 172 to
      // 299, 44 to 171, then 0 to 43.
      const std::size_t begin = end > kDaysPerDelivery ? end - kDaysPerDelivery : 0;
      std::vector<std::pair<std::size_t, ChartDay>> days;
      days.reserve(end - begin);
      for (std::size_t i = begin; i < end && !stop_; ++i) days.emplace_back(walk->BarOfDay(i), walk->Compute(i));
      end = begin;
      QMetaObject::invokeMethod(
          this, [this, generation, days = std::move(days)]() mutable { Arrive(generation, std::move(days)); },
          Qt::QueuedConnection);
    }
  });
}

// The flag is set before the join, so the wait lasts no longer than the day being computed. The
// destructor relies on this too, as the thread uses the widget.
void ChartWidget::StopWorker() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  ++generation_;  // deliveries still queued belong to the market before
}

void ChartWidget::Arrive(unsigned generation, std::vector<std::pair<std::size_t, ChartDay>> days) {
  if (generation != generation_ || !market_) return;
  for (auto& [bar, day] : days)
    if (bar < days_.size()) days_[bar] = std::move(day);
  arrived_ += days.size();
  update();
  emit Changed();
}

// New options also drop a price range stretched by hand, so the prices fit the bars again.
void ChartWidget::SetOptions(const ChartOptions& options) {
  options_ = options;
  prices_.reset();
  Moved();
}

void ChartWidget::SetRange(ChartRange range) {
  if (!market_) return;
  range_ = ClampRange(range, market_->bars.size());
  prices_.reset();
  Moved();
}

// The common end of a finished view change: the view is stored, repainted and announced. Drags
// skip it and store only on release.
void ChartWidget::Moved() {
  Remember();
  update();
  emit Changed();
}

// The scene points into the widget's own market, days and comparison, so it is to be used at once
// and not kept across a change of market.
ChartScene ChartWidget::Scene() const {
  ChartScene scene;
  scene.market = market_.get();
  scene.days = &days_;
  scene.compare = compare_.get();
  scene.hasNetwork = hasNetwork_;
  scene.inSample = inSample_;
  scene.inSampleRecorded = inSampleRecorded_;
  scene.options = options_;
  scene.range = range_;
  scene.prices = prices_;
  scene.theme = Theme();
  scene.crosshair = crosshair_;
  // Whole percent, rounded down: 256 of 300 days show as 85%. The text vanishes once all have
  // arrived.
  if (toCompute_ > 0 && arrived_ < toCompute_)
    scene.status = "computing the days' values: " + std::to_string(arrived_ * 100 / toCompute_) + "%";
  return scene;
}

// Worked out afresh on each call from the current scene, size and font, so hit tests follow a
// resize or a changed pane without any cache to refresh.
ChartGeometry ChartWidget::Geometry() const {
  const QFontMetrics metrics = ChartFontMetrics();
  return ChartGeometryOf(Scene(), width(), height(), metrics.averageCharWidth(), metrics.height());
}

std::vector<std::string> ChartWidget::Readout() const {
  if (!market_ || !crosshair_) return {};
  const ChartGeometry geometry = Geometry();
  if (!geometry.layout.Plots().Contains(crosshair_->x, crosshair_->y)) return {};
  return ChartReadout(Scene(), BarAtX(range_, geometry.layout.prices, crosshair_->x, market_->bars.size()));
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ChartScene scene = Scene();
  QPainterSurface surface(painter, rect(), QPainterSurface::ColorOf(ChartColor(scene.theme, ChartInk::Background)));
  PaintChart(surface, scene);
  if (!market_) {
    surface.SetTextColor(ChartColor(scene.theme, ChartInk::Text));
    surface.SetTextBackground(Color{0, 0, 0, 0});
    surface.TextOut(8, 8, "No market is shown.");
  }
}

// The picture shows the current view without what belongs to the screen only, the crosshair and
// the progress text.
std::optional<Problem> ChartWidget::Export(const std::string& path, PictureFormat format, QSize size) const {
  ChartScene scene = Scene();
  scene.crosshair.reset();
  scene.status.clear();
  return WritePicture(path, format, size.width(), size.height(), [&](QPainter& painter) {
    QPainterSurface surface(painter, QRect(QPoint(0, 0), size),
                            QPainterSurface::ColorOf(ChartColor(scene.theme, ChartInk::Background)));
    PaintChart(surface, scene);
  });
}

QImage ChartWidget::Image(QSize size, qreal devicePixelRatio) const {
  // The image has size times ratio pixels, while drawing stays in logical units: 800 by 600 at
  // ratio 2 gives 1600 by 1200 pixels.
  QImage image(size * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  ChartScene scene = Scene();
  scene.status.clear();
  QPainterSurface surface(&image, size.width(), size.height(),
                          QPainterSurface::ColorOf(ChartColor(scene.theme, ChartInk::Background)));
  PaintChart(surface, scene);
  return image;
}

void ChartWidget::Zoom(double factor, int x) {
  if (!market_) return;
  const ChartGeometry geometry = Geometry();
  // The bar under x is found with the old range, so it must be read before range_ changes.
  const double anchor = BarPositionAtX(range_, geometry.layout.prices, x);
  range_ = ZoomAround(range_, anchor, factor, market_->bars.size());
  if (prices_) prices_.reset();
  Moved();
}

void ChartWidget::wheelEvent(QWheelEvent* event) {
  // Qt counts 120 units for one notch; two notches give 0.85 squared, about 0.72. A purely
  // sideways turn gives 0 and does not zoom.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) Zoom(std::pow(kZoomStep, notches), static_cast<int>(event->position().x()));
  event->accept();
}

int ChartWidget::PaneBorderAt(int y) const {
  const ChartLayout layout = Geometry().layout;
  for (std::size_t i = 0; i < layout.panes.size(); ++i)
    if (std::abs(y - (layout.panes[i].second.y - 2)) <= 3) return static_cast<int>(i);
  return -1;
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !market_) return;
  const ChartGeometry geometry = Geometry();
  const QPoint at = event->position().toPoint();
  dragFrom_ = at;
  // Panning is measured from this starting range over the whole travel, so rounding does not build
  // up from move to move.
  dragRange_ = range_;
  // The border is tested first, so within its grip it wins over the price axis and panning.
  if ((dragPane_ = PaneBorderAt(at.y())) >= 0) {
    drag_ = Drag::PaneBorder;
  } else if (geometry.layout.priceAxis.Contains(at.x(), at.y())) {
    drag_ = Drag::Prices;
    dragPrices_ = geometry.prices;
  } else {
    drag_ = Drag::Pan;
  }
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (drag_ == Drag::None) {
    crosshair_ = SurfacePoint{at.x(), at.y()};
    setCursor(PaneBorderAt(at.y()) >= 0 ? Qt::SplitVCursor : Qt::CrossCursor);
    update();
    emit Changed();
    return;
  }
  if (!market_) {  // the market went while a button was down
    drag_ = Drag::None;
    return;
  }
  const ChartGeometry geometry = Geometry();
  if (drag_ == Drag::Pan) {
    // Dragging right brings earlier bars in: 100 pixels over a 500 pixel plot with 250 bars moves
    // by -50 bars. The max keeps a plot without width from dividing by zero.
    const double bars = -(at.x() - dragFrom_.x()) * dragRange_.count / std::max(geometry.layout.prices.width, 1);
    range_ = Pan(dragRange_, bars, market_->bars.size());
    prices_.reset();
  } else if (drag_ == Drag::Prices) {
    prices_ = StretchPrices(dragPrices_, at.y() - dragFrom_.y(), geometry.layout.prices.height);
  } else if (drag_ == Drag::PaneBorder && dragPane_ < static_cast<int>(options_.panes.size())) {
    // The border follows the cursor: the pane below grows as the one above shrinks.
    const ChartPane pane = options_.panes[static_cast<std::size_t>(dragPane_)];
    const ChartRect& rect = geometry.layout.panes[static_cast<std::size_t>(dragPane_)].second;
    // Shares are indexed by the kind of pane, not its place in the list, so a pane keeps its share
    // when the order changes.
    const double share = options_.paneShares[static_cast<std::size_t>(pane)];
    // With share 0.5 and height 100 a pixel is worth 0.005, so dragging the border up 10 pixels
    // gives 0.55.
    const double perPixel = share / std::max(rect.height, 1);
    options_.paneShares[static_cast<std::size_t>(pane)] =
        std::clamp(share - (at.y() - dragFrom_.y()) * perPixel, 0.05, 3.0);
    // Share and height are read anew on each move, so only the travel since the last move may
    // count.
    dragFrom_ = at;
  }
  crosshair_.reset();
  update();
  emit Changed();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent*) {
  // Moves during a drag are not stored one by one; the result is written once, here.
  if (drag_ != Drag::None) Remember();
  drag_ = Drag::None;
}

// Qt's default would treat the second press as an ordinary press; this override starts no drag.
void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!market_) return;
  const QPoint at = event->position().toPoint();
  if (Geometry().layout.priceAxis.Contains(at.x(), at.y())) {
    prices_.reset();  // the prices fit the bars again
  } else {
    range_ = LastYear(*market_);
    prices_.reset();
  }
  drag_ = Drag::None;
  Moved();
}

void ChartWidget::keyPressEvent(QKeyEvent* event) {
  if (!market_) return QWidget::keyPressEvent(event);
  const std::size_t bars = market_->bars.size();
  const ChartRect prices = Geometry().layout.prices;
  switch (event->key()) {
    case Qt::Key_Left:
      // A tenth of the bars in view, but at least one: 250 bars move by 25, 6 bars by 1.
      range_ = Pan(range_, -std::max(1.0, range_.count * kPanStep), bars);
      break;
    case Qt::Key_Right:
      range_ = Pan(range_, std::max(1.0, range_.count * kPanStep), bars);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      // Zoom resets the prices and calls Moved itself, hence the return. The keys have no cursor
      // position, so the middle of the plot stays put.
      return Zoom(kZoomStep, prices.x + prices.width / 2);
    case Qt::Key_Minus:
      return Zoom(1 / kZoomStep, prices.x + prices.width / 2);
    case Qt::Key_Home:
      range_ = WholeHistory(bars);
      break;
    case Qt::Key_End:
      range_ = LatestBars(range_, bars);
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  prices_.reset();
  Moved();
}

void ChartWidget::leaveEvent(QEvent*) {
  crosshair_.reset();
  update();
  emit Changed();
}

void ChartWidget::changeEvent(QEvent* event) {
  // Theme reads the palette at each paint, so a repaint is enough to change the colours.
  if (event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

void ChartWidget::Remember() const {
  if (!market_) return;
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.beginGroup("chart/" + QString::fromStdString(market_->file));
  settings.setValue("style", StyleName(options_.style));
  settings.setValue("log", options_.logScale);
  settings.setValue("verdicts", options_.verdicts);
  QStringList overlays, panes, shares;
  for (std::size_t o = 0; o < kChartOverlayCount; ++o)
    if (options_.overlays[o]) overlays << InfoOf(static_cast<ChartOverlay>(o)).name;
  for (const ChartPane pane : options_.panes) panes << InfoOf(pane).name;
  // QString::number writes a decimal point in every locale, so the comma is free to separate the
  // shares.
  for (const double share : options_.paneShares) shares << QString::number(share);
  settings.setValue("overlays", overlays.join(','));
  settings.setValue("panes", panes.join(','));
  settings.setValue("paneShares", shares.join(','));
  settings.setValue("first", range_.first);
  settings.setValue("count", range_.count);
}

void ChartWidget::Recall() {
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.beginGroup("chart/" + QString::fromStdString(market_->file));
  // Remember always writes the style, so its absence means nothing is stored; the options then
  // stay as they are, from the constructor or the market shown before.
  if (!settings.contains("style")) return;
  options_.style = StyleOfName(settings.value("style").toString());
  options_.logScale = settings.value("log").toBool();
  options_.verdicts = settings.value("verdicts").toBool();
  options_.overlays.fill(false);
  for (const QString& name : settings.value("overlays").toString().split(',', Qt::SkipEmptyParts))
    if (const auto overlay = FindOverlay(name.toStdString()))
      options_.overlays[static_cast<std::size_t>(*overlay)] = true;
  options_.panes.clear();
  for (const QString& name : settings.value("panes").toString().split(',', Qt::SkipEmptyParts))
    if (const auto pane = FindPane(name.toStdString())) options_.panes.push_back(*pane);
  const QStringList shares = settings.value("paneShares").toString().split(',');
  // A share's place in the list is its pane's index, so empty parts are not skipped. One that is
  // unreadable or outside the drag's limits leaves the current share alone.
  for (qsizetype i = 0; i < shares.size() && i < static_cast<qsizetype>(kChartPaneCount); ++i) {
    bool ok = false;
    const double share = shares[i].toDouble(&ok);
    if (ok && share >= 0.05 && share <= 3.0) options_.paneShares[static_cast<std::size_t>(i)] = share;
  }
  // The file may hold fewer bars than when the range was stored, so it is clamped to the present
  // count.
  range_ = ClampRange({settings.value("first").toDouble(), settings.value("count").toDouble()}, market_->bars.size());
}
