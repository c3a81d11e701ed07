#include "platform/qt/QtSurfaces.h"

#include <QImage>

#include "platform/qt/QPainterSurface.h"

std::unique_ptr<TSurface> MakeImageSurface(QImage& image) {
  if (image.isNull()) return nullptr;
  return std::make_unique<QPainterSurface>(&image, image.width(), image.height());
}
