#include "platform/qt/QPainterSurface.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QString>
#include <cstdlib>

QFont QPainterSurface::FixedFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(14);
  font.setStyleHint(QFont::Monospace, QFont::NoAntialias);
  font.setFixedPitch(true);
  font.setKerning(false);
  return font;
}

QPainterSurface::QPainterSurface(QPaintDevice* device, int width, int height, QColor background)
    : owned_(std::make_unique<QPainter>(device)), painter_(*owned_), width_(width), height_(height) {
  Prepare(background);
}

QPainterSurface::QPainterSurface(QPainter& painter, QRect area, QColor background)
    : painter_(painter), width_(area.width()), height_(area.height()) {
  painter_.save();
  painter_.translate(area.topLeft());
  Prepare(background);
}

QPainterSurface::~QPainterSurface() {
  if (owned_) {
    owned_->end();
  } else {
    painter_.restore();
  }
}

void QPainterSurface::Prepare(QColor background) {
  // A line at a whole pixel must cover that pixel alone, as the graph's geometry assumes.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  painter_.setClipRect(QRect(0, 0, width_, height_));
  painter_.fillRect(QRect(0, 0, width_, height_), background);
  painter_.setPen(PenOf(kDefaultPen));
  painter_.setBrush(Qt::NoBrush);
}

QPen QPainterSurface::PenOf(int handle) const {
  const auto found = pens_.find(handle);
  if (found != pens_.end()) return found->second;
  // The default pen: solid, 1 pixel, black.
  QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

TextMetrics QPainterSurface::SelectFixedFont() {
  const QFont font = FixedFont();
  painter_.setFont(font);
  const QFontMetrics metrics(font, painter_.device());
  return TextMetrics{metrics.averageCharWidth(), metrics.height(), metrics.leading()};
}

int QPainterSurface::CreatePen(int width, Color color) { return CreateStyledPen(width, color, PenDash::Solid); }

int QPainterSurface::CreateStyledPen(int width, Color color, PenDash dash) {
  // A flat cap leaves the end point of a line undrawn.
  QPen pen(ColorOf(color), width < 1 ? 1 : width, dash == PenDash::Dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap,
           Qt::MiterJoin);
  const int handle = nextPen_++;
  pens_[handle] = pen;
  return handle;
}

void QPainterSurface::SelectPen(int pen) {
  if (pen != kDefaultPen && pens_.count(pen) == 0) return;
  selected_ = pen;
  painter_.setPen(PenOf(pen));
}

void QPainterSurface::DeletePen(int pen) {
  if (pen == kDefaultPen) return;
  if (selected_ == pen) SelectPen(kDefaultPen);
  pens_.erase(pen);
}

void QPainterSurface::MoveTo(int x, int y) { current_ = QPoint(x, y); }

void QPainterSurface::LineTo(int x, int y) {
  const QPoint to(x, y);
  if (to != current_) {
    if (painter_.device()->devicePixelRatioF() == 1.0) {
      painter_.drawLine(current_, to);
    } else {
      // Scaled, a pen centred on a whole coordinate would cover half of the pixel on each side
      // of it; moved half a pixel across its line, it covers the pixels it covers unscaled.
      const QPoint delta = to - current_;
      const QPointF across = std::abs(delta.x()) >= std::abs(delta.y()) ? QPointF(0, 0.5) : QPointF(0.5, 0);
      painter_.drawLine(QPointF(current_) + across, QPointF(to) + across);
    }
  }
  current_ = to;
}

void QPainterSurface::SetTextColor(Color color) { textColor_ = QColor(color.r, color.g, color.b); }

void QPainterSurface::SetTextBackground(Color color) { textBackground_ = ColorOf(color); }

void QPainterSurface::FillRect(int x, int y, int width, int height, Color color) {
  if (width > 0 && height > 0) painter_.fillRect(QRect(x, y, width, height), ColorOf(color));
}

void QPainterSurface::Polyline(const SurfacePoint* points, std::size_t count) {
  if (count < 2) return;
  const QPen& pen = painter_.pen();
  if (pen.widthF() * painter_.device()->devicePixelRatioF() <= 1.0 || pen.style() != Qt::SolidLine) {
    polyline_.resize(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) polyline_[static_cast<qsizetype>(i)] = QPoint(points[i].x, points[i].y);
    painter_.drawPolyline(polyline_);
    return;
  }
  // A line wider than a device pixel through many points is stroked as one outline whose
  // crossings are filled by a winding rule: slow for a zigzag of thousands of points. Its
  // segments one by one cover the same pixels but for the joins, in a fraction of the time.
  segments_.resize(static_cast<qsizetype>(count - 1));
  for (std::size_t i = 0; i + 1 < count; ++i)
    segments_[static_cast<qsizetype>(i)] = QLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
  painter_.drawLines(segments_);
}

void QPainterSurface::SetClip(int x, int y, int width, int height) {
  painter_.setClipRect(QRect(x, y, width, height).intersected(QRect(0, 0, width_, height_)));
}

void QPainterSurface::ClearClip() { painter_.setClipRect(QRect(0, 0, width_, height_)); }

int QPainterSurface::TextWidth(std::string_view text) {
  const QFontMetrics metrics(painter_.font(), painter_.device());
  return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QPainterSurface::TextOut(int x, int y, std::string_view text) {
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(painter_.font(), painter_.device());
  // The text's cell is filled first: the opaque background of the text.
  if (textBackground_.alpha() != 0)
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), textBackground_);
  const QPen pen = painter_.pen();
  painter_.setPen(textColor_);
  painter_.drawText(QPoint(x, y + metrics.ascent()), string);
  painter_.setPen(pen);
}
