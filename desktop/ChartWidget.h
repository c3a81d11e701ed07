#pragma once
// The chart of one market's whole history as a widget: the scene of reports/ChartPainter.h
// painted on the screen, and the interaction over it. The wheel zooms around the cursor, a drag
// pans, a drag on the price axis stretches the prices (a double click there fits them again),
// the arrow keys pan, + and - zoom, Home shows the whole history, End the latest bars and a
// double click the last year; the borders between panes are dragged to resize them. Each day's
// values are computed on a worker thread that touches nothing but its own copies: the prices
// paint first and the panes fill in. The style, the panes and the zoom are remembered per
// market.
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Problem.h"
#include "platform/qt/ImageExport.h"
#include "reports/ChartPainter.h"

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);
  ~ChartWidget() override;

  // Shows the market file `fileName` of `dataDir`, with its network from `netsDir` (may be
  // empty). A file that cannot be read leaves the chart empty and is returned.
  std::optional<Problem> ShowMarket(const std::string& dataDir, const std::string& netsDir,
                                    const std::string& fileName);
  // Overlays the market file `fileName` of the same data directory; empty to remove it.
  std::optional<Problem> SetCompare(const std::string& fileName);

  const ChartMarket* Market() const { return market_.get(); }
  ChartOptions Options() const { return options_; }
  void SetOptions(const ChartOptions& options);
  ChartRange Range() const { return range_; }
  void SetRange(ChartRange range);
  ChartTheme Theme() const;

  // What a paint at the widget's size shows, and where.
  ChartScene Scene() const;
  ChartGeometry Geometry() const;
  // The readout of the crosshair, empty when it is off the plots.
  std::vector<std::string> Readout() const;
  // The days whose values have arrived, of those that have any.
  std::size_t DaysArrived() const { return arrived_; }
  std::size_t DaysToCompute() const { return toCompute_; }

  // The chart painted into a picture file of `size` pixels; the problem when it was not written.
  std::optional<Problem> Export(const std::string& path, PictureFormat format, QSize size) const;
  // The chart as an image of `size` at the screen's pixel ratio.
  QImage Image(QSize size, qreal devicePixelRatio) const;

 signals:
  // A market was shown, the values of some days arrived, or the view changed.
  void Changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  enum class Drag { None, Pan, Prices, PaneBorder };

  void StartWorker(std::unique_ptr<NetworkStore> network);
  void StopWorker();
  void Arrive(unsigned generation, std::vector<std::pair<std::size_t, ChartDay>> days);
  void Zoom(double factor, int x);
  void Moved();
  void Remember() const;
  void Recall();
  // The border above pane `index` under y, or -1.
  int PaneBorderAt(int y) const;

  std::string dataDir_, netsDir_;
  std::shared_ptr<const ChartMarket> market_;
  std::unique_ptr<ChartMarket> compare_;
  std::vector<ChartDay> days_;
  std::optional<std::pair<std::size_t, std::size_t>> inSample_;
  bool inSampleRecorded_ = false;
  std::optional<Problem> inSampleProblem_;  // a training record that cannot be believed
  bool hasNetwork_ = false;
  ChartOptions options_;
  ChartRange range_;
  std::optional<PriceScale> prices_;
  std::optional<SurfacePoint> crosshair_;

  Drag drag_ = Drag::None;
  QPoint dragFrom_;
  ChartRange dragRange_;
  PriceScale dragPrices_;
  int dragPane_ = -1;

  std::thread worker_;
  std::atomic<bool> stop_ = false;
  unsigned generation_ = 0;
  std::size_t arrived_ = 0, toCompute_ = 0;
};
