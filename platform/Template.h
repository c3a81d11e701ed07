#pragma once
// Dialog templates as data: a dialog's caption, size and controls in dialog units, as the
// program's layouts give them. A backend turns a template into real widgets.
#include <string>
#include <type_traits>
#include <vector>

enum class ControlKind {
  Text,  // static text
  PushButton,
  DefPushButton,  // the default push button (Enter)
  ListBox,
  RadioButton,  // automatic radio button
  CheckBox,     // automatic check box
  ShadedFrame,  // sunken light-grey panel behind controls
  DrawingArea,  // a control the dialog paints on
  Icon,         // the program's icon
};

// Style flags of a control.
enum ControlStyle : unsigned {
  kDisabled = 1u << 0,  // disabled when the dialog opens
  kGroup = 1u << 1,     // starts a group of radio buttons
  kAlignLeft = 0,
  kAlignCenter = 1u << 2,
  kAlignRight = 1u << 3,
};

constexpr int kNoId = -1;  // a control the program never addresses

// A control's id: a plain number, or a value of a dialog's enum of its controls
// (`SelectMarketsControl::Add`), so that code and tests name controls by their role.
struct ControlId {
  int value;
  constexpr ControlId(int id) : value(id) {}
  template <class E>
  requires std::is_enum_v<E>
  constexpr ControlId(E id) : value(static_cast<int>(id)) {}
  constexpr operator int() const { return value; }
};

struct ControlTemplate {
  int id = kNoId;
  ControlKind kind = ControlKind::Text;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  unsigned style = 0;
};

// A control's place in dialog units: its top left corner and its size.
struct Place {
  int x = 0, y = 0, cx = 0, cy = 0;
};

// A control with its place named: ControlAt(Control::Add, ControlKind::PushButton, "Add",
// {.x = 156, .y = 9, .cx = 24, .cy = 14}).
inline ControlTemplate ControlAt(ControlId id, ControlKind kind, const char* text, Place at, unsigned style = 0) {
  return ControlTemplate{id, kind, text, at.x, at.y, at.cx, at.cy, style};
}

struct DialogTemplate {
  std::string name;     // "DIA_3"
  std::string caption;  // "Select Markets"
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<ControlTemplate> controls;

  // Appends a control, in the order of the template.
  void Add(ControlId id, ControlKind kind, const char* text, int x, int y, int cx, int cy, unsigned style = 0) {
    controls.push_back(ControlTemplate{id, kind, text, x, y, cx, cy, style});
  }
};

// Control ids of the confirming and the cancelling button.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
