/*
 * Renders an SVG resource into square pixmaps and gathers several sizes of it into one icon.
 */
#include "platform/qt/QtIcons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
QString ResourcePath(std::string_view name) {
  return QStringLiteral(":/icons/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
         QStringLiteral(".svg");
}
}  // namespace

QPixmap ProgramIconPixmap(std::string_view name, int size) {
  QSvgRenderer renderer(ResourcePath(name));
  if (!renderer.isValid()) return {};
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined, so it is cleared before the drawing is laid over it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return pixmap;
}

QIcon ProgramIcon(std::string_view name) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QPixmap pixmap = ProgramIconPixmap(name, size);
    // A missing resource already fails at the first size and gives an empty icon.
    if (pixmap.isNull()) return {};
    icon.addPixmap(pixmap);
  }
  return icon;
}
