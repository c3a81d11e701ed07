#pragma once
// The drawing surface on a Qt paint device: a widget's image, a picture file's QImage,
// QSvgGenerator or QPdfWriter. Lines are drawn without antialiasing, so that a line at a whole
// pixel stays one pixel wide; text uses one named fixed-pitch font, so that a picture is the
// same on every machine.
#include <QColor>
#include <QFont>
#include <QLine>
#include <QList>
#include <QPainter>
#include <QRect>
#include <map>
#include <memory>

#include "platform/Surface.h"

class QPaintDevice;

class QPainterSurface : public TSurface {
 public:
  // A surface on the whole of `device`, `width` x `height` pixels, cleared to `background`.
  // It paints on the device until it is destroyed.
  QPainterSurface(QPaintDevice* device, int width, int height, QColor background = Qt::white);
  // A surface on the rectangle `area` of a painter that is already active (several drawing
  // areas of one picture): drawing is moved to the area's corner and clipped to it. The
  // painter's state is restored when the surface is destroyed.
  QPainterSurface(QPainter& painter, QRect area, QColor background = Qt::white);
  ~QPainterSurface() override;
  QPainterSurface(const QPainterSurface&) = delete;
  QPainterSurface& operator=(const QPainterSurface&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  TextMetrics SelectFixedFont() override;
  int CreatePen(int width, Color color) override;
  void SelectPen(int pen) override;
  void DeletePen(int pen) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetTextColor(Color color) override;
  void TextOut(int x, int y, std::string_view text) override;
  int CreateStyledPen(int width, Color color, PenDash dash) override;
  void FillRect(int x, int y, int width, int height, Color color) override;
  void Polyline(const SurfacePoint* points, std::size_t count) override;
  void SetClip(int x, int y, int width, int height) override;
  void ClearClip() override;
  void SetTextBackground(Color color) override;
  int TextWidth(std::string_view text) override;

  // A surface colour as Qt's.
  static QColor ColorOf(Color color) { return QColor(color.r, color.g, color.b, color.a); }

  // The fixed-pitch font of every surface: DejaVu Sans Mono at 14 pixels, 8 x 16 pixels a
  // character.
  static QFont FixedFont();

 private:
  void Prepare(QColor background);
  QPen PenOf(int handle) const;

  std::unique_ptr<QPainter> owned_;
  QPainter& painter_;
  int width_;
  int height_;
  std::map<int, QPen> pens_;
  int selected_ = kDefaultPen;
  int nextPen_ = kDefaultPen + 1;
  QPoint current_;
  QPolygon polyline_;  // reused from one polyline to the next
  QList<QLine> segments_;
  QColor textColor_ = Qt::black;
  QColor textBackground_ = Qt::white;
};
