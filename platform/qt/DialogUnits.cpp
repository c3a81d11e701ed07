/*
 * Measures a font to get base units and scales template coordinates by them, with horizontal and
 * vertical conversion kept apart.
 */
#include "platform/qt/DialogUnits.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

#include "platform/Template.h"

QFont UiFont() {
  QFont font("DejaVu Sans", 9);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont LayoutFont() {
  QFont font("DejaVu Sans", 10);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  DialogBaseUnits units;
  // The fractional metrics keep the average unrounded, since an error here would grow with every
  // coordinate multiplied by it.
  units.charWidth = QFontMetricsF(font).horizontalAdvance(alphabet) / alphabet.size();
  units.charHeight = QFontMetrics(font).height();
  return units;
}

int DialogX(const DialogBaseUnits& units, int x) { return static_cast<int>(std::lround(x * units.charWidth / 4.0)); }

int DialogY(const DialogBaseUnits& units, int y) {
  return static_cast<int>(std::lround(y * static_cast<double>(units.charHeight) / 8.0));
}

// Width is the difference of two rounded edges. With charWidth 7, x 3 and cx 3 give edges 5 and
// 11, so width 6; a neighbour at x 6 also starts at 11.
QRect DialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
  const int left = DialogX(units, x);
  const int top = DialogY(units, y);
  return QRect(left, top, DialogX(units, x + cx) - left, DialogY(units, y + cy) - top);
}

QRect ControlRect(const DialogBaseUnits& units, const ControlTemplate& control) {
  return DialogRect(units, control.x, control.y, control.cx, control.cy);
}

QSize DialogClientSize(const DialogBaseUnits& units, const DialogTemplate& dialog) {
  return QSize(DialogX(units, dialog.cx), DialogY(units, dialog.cy));
}
