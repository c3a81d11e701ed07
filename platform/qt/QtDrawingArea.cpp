#include "platform/qt/QtDrawingArea.h"

#include <QPainter>

QtDrawingArea::QtDrawingArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QImage& QtDrawingArea::BeginPicture() {
  // As many device pixels as the screen shows for the widget: sharp at any scale factor.
  const qreal ratio = devicePixelRatioF();
  picture_ = QImage(QSize(qRound(width() * ratio), qRound(height() * ratio)), QImage::Format_RGB32);
  picture_.setDevicePixelRatio(ratio);
  picture_.fill(Qt::white);
  return picture_;
}

void QtDrawingArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull())
    painter.fillRect(rect(), Qt::white);
  else
    painter.drawImage(0, 0, picture_);
}
