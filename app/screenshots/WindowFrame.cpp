/*
 * Paints a title bar and border around a picture of a window's client area and returns the larger
 * picture with the point where the client begins. Geometry is in logical pixels, and the client's
 * device pixel ratio is carried over to the new image so that no detail is lost at higher scales.
 * The icon is placed from the left and the buttons from the right; the caption is elided to fit
 * between them.
 */
#include "app/screenshots/WindowFrame.h"

#include <QDialog>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kBorder = 2;
constexpr int kTitle = 24;
const QColor kTitleTop(62, 96, 146);
const QColor kTitleBottom(40, 68, 112);
const QColor kBorderColour(32, 48, 80);

void DrawButton(QPainter& painter, const QRect& box, int glyph) {
  painter.setPen(QPen(QColor(230, 236, 244), 1.6));
  // A button of 18 x 16 leaves an 8 x 6 area for the glyph.
  const QRect g = box.adjusted(5, 5, -5, -5);
  switch (glyph) {
    case 0:
      painter.drawLine(g.bottomLeft(), QPoint(g.right(), g.bottom()));
      break;  // minimise
    case 1:
      painter.drawRect(g);
      break;  // maximise
    default:
      painter.drawLine(g.topLeft(), g.bottomRight());
      painter.drawLine(g.topRight(), g.bottomLeft());
      break;
  }
}

}  // namespace

FramedImage Framed(const QWidget& window, const QImage& client) {
  // The frame is drawn in logical pixels around a client grabbed at any scale factor.
  const qreal ratio = client.devicePixelRatio();
  const QSizeF logical = client.deviceIndependentSize();
  const QSize clientSize(qRound(logical.width()), qRound(logical.height()));
  // kTitle already includes the top border, so only the bottom adds kBorder: a 300 x 200 client
  // gives 304 x 226.
  const QSize size(clientSize.width() + 2 * kBorder, clientSize.height() + kTitle + kBorder);
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // What is not painted over later stays in this colour and forms the border.
  image.fill(kBorderColour);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient shade(0, 0, 0, kTitle);
  shade.setColorAt(0, kTitleTop);
  shade.setColorAt(1, kTitleBottom);
  painter.fillRect(QRect(kBorder, kBorder, clientSize.width(), kTitle - kBorder), shade);

  int textLeft = kBorder + 6;
  const QIcon icon = window.windowIcon();
  if (!icon.isNull() && qobject_cast<const QDialog*>(&window) == nullptr) {
    painter.drawPixmap(textLeft, (kTitle - 16) / 2 + 1, icon.pixmap(16, 16));
    textLeft += 22;
  }
  const bool isDialog = qobject_cast<const QDialog*>(&window) != nullptr;
  const int buttons = isDialog ? 1 : 3;
  const int buttonSize = kTitle - 6;
  int right = size.width() - kBorder - 3;
  // Going from right to left puts glyph 2, the cross, outermost; afterwards `right` bounds the
  // caption.
  for (int i = buttons - 1; i >= 0; --i) {
    const QRect box(right - buttonSize, 3 + kBorder / 2, buttonSize, buttonSize - 2);
    DrawButton(painter, box, isDialog ? 2 : i);
    right -= buttonSize + 2;
  }

  QFont font = window.font();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  const QRect titleText(textLeft, kBorder, right - textLeft - 4, kTitle - kBorder);
  painter.drawText(titleText, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(window.windowTitle(), Qt::ElideRight, titleText.width()));

  const QPoint offset(kBorder, kTitle);
  painter.drawImage(offset, client);
  return {image, offset};
}
