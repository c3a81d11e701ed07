/*
 * Keeps the dialog's last picture as an image, repaints the widget from it, and answers tool tip
 * requests through the stored callback.
 */
#include "platform/qt/QtDrawingArea.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

QtDrawingArea::QtDrawingArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QImage& QtDrawingArea::BeginPicture() {
  // As many device pixels as the screen shows for the widget: sharp at any scale factor.
  const qreal ratio = devicePixelRatioF();
  // A widget of 100 by 50 at a ratio of 1.5 gets 150 by 75 pixels, still painted in widget
  // coordinates.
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

bool QtDrawingArea::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = ToolTipAt(help->pos());
  if (tip.isEmpty()) {
    QToolTip::hideText();
    // An ignored tool tip event goes on to the parent widget.
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip, this);
  }
  return true;
}
