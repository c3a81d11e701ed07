#include "platform/qt/QtSurfaces.h"

#include <QImage>

#include "platform/qt/QPainterSurface.h"

std::unique_ptr<TSurface> MakeImageSurface(QImage& image) {
  if (image.isNull()) return nullptr;
  // The painter takes the image's device pixel ratio as its scale: the picture is painted in
  // logical pixels, each drawn with all the device pixels it covers.
  const QSizeF logical = image.deviceIndependentSize();
  return std::make_unique<QPainterSurface>(&image, qRound(logical.width()), qRound(logical.height()));
}
