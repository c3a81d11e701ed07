#pragma once
// The widget of each control kind of a dialog template, and the showing of a control's state
// in it. The widgets only show: every change of state comes from the dialog object.
#include <QWidget>

struct ControlTemplate;
struct ControlState;

// Creates the widget of `control` as a child of `parent`, at no position yet.
QWidget* MakeControlWidget(const ControlTemplate& control, QWidget* parent);

// Shows `state` (text, items, selection, check mark, enabled) in the control's widget without
// the widget reporting it back as a user action.
void ShowControlState(QWidget* widget, const ControlTemplate& control, const ControlState& state);

// The control id a widget was made for (kNoId when none).
int ControlIdOf(const QWidget* widget);
