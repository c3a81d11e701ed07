#pragma once
// The font of every window of the program and the conversion of dialog units into pixels.
// Fixed fonts keep the layouts of the templates the same on every machine.
#include <QFont>
#include <QRect>

struct ControlTemplate;
struct DialogTemplate;

// The font of the program's texts: menus, dialogs, message boxes.
QFont UiFont();
// The font whose metrics give the dialog units. The templates were laid out for a system font
// of about 8 by 16 pixels whose texts ran narrower than its average character; this font has
// those metrics, and the texts in UiFont, one point smaller, fit their boxes as they did.
QFont LayoutFont();

// The dialog base units of a font: its average character width (over the alphabet) and its
// character height, in pixels. A dialog unit is a quarter of the one and an eighth of the other.
struct DialogBaseUnits {
  double charWidth = 0;
  int charHeight = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Dialog units to pixels. Edges are rounded, not sizes, so that controls that meet in the
// template meet on screen.
int DialogX(const DialogBaseUnits& units, int x);
int DialogY(const DialogBaseUnits& units, int y);
QRect DialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy);
QRect ControlRect(const DialogBaseUnits& units, const ControlTemplate& control);
QSize DialogClientSize(const DialogBaseUnits& units, const DialogTemplate& dialog);
