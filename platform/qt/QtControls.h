#pragma once
// The widget of each control kind of a dialog template, and the showing of a control's state
// in it. The widgets only show: every change of state comes from the dialog object.
#include <QWidget>

struct ControlTemplate;
struct ControlState;

// Creates the widget of `control` as a child of `parent`, at no position yet. An id names the
// first control of a template that has it (a frame may share the id of the list it surrounds);
// the widget of a later one (`addressed` false) carries no id.
QWidget* MakeControlWidget(const ControlTemplate& control, QWidget* parent, bool addressed = true);

// Shows `state` (text, items, selection, check mark, enabled) in the control's widget without
// the widget reporting it back as a user action.
void ShowControlState(QWidget* widget, const ControlTemplate& control, const ControlState& state);

// The control id a widget was made for (kNoId when none).
int ControlIdOf(const QWidget* widget);
