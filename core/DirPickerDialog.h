#pragma once
// The pattern of the four directory pickers: a label shows the directory being browsed, a list
// its subdirectories and the places to start from, Select goes into the chosen entry, the
// confirming button takes the shown directory, and Cancel gives back the value the directory had
// when the dialog opened.
#include <string>

#include "platform/Dialog.h"

// The controls every picker has, at the ids its own template gives them.
struct PickerControls {
  ControlId directories;  // the list of subdirectories and places to start from
  ControlId current;      // the label naming the directory shown
  ControlId select;       // the Select button
};

class DirPickerDialog : public TDialog {
 public:
  // `target` is the path edited; `enterBaseOnClose` makes the base directory current again when
  // the dialog closes.
  DirPickerDialog(TWindow* parent, const DialogTemplate& dialogTemplate, PickerControls controls, std::string& target,
                  bool enterBaseOnClose);

  void SetupWindow() override;
  void Ok() override;
  void Cancel() override;
  // Select: goes into the chosen entry, which becomes the target.
  void OnSelect();

 private:
  void ListSelected();
  void List(const std::string& path);
  bool ListHere(const std::string& path);

  TListBox directories_;
  TStatic current_;
  std::string& target_;
  const std::string opening_;  // the target's value when the dialog opened, for Cancel
  bool enterBaseOnClose_;
};

// A picker template: the layout every picker shares, at the positions of one of them.
struct PickerLayout {
  struct Box {
    int x, y, cx, cy;
  };
  struct Line {  // a text one line high
    int x, y, cx;
  };
  struct Buttons {  // Select, the confirming button and Cancel, one above the other
    int x, selectY, confirmY, cancelY;
  };

  const char* name;  // the template's identifier
  const char* caption;
  Box dialog;
  PickerControls controls;
  const char* confirm;  // "Use" or "OK"
  const char* heading;  // "Path to Data"
  Buttons buttons;
  Line headingText;
  Line current;
  bool directoriesText;  // the "Directories" text above the list
  Box directories;
};
DialogTemplate MakePickerTemplate(const PickerLayout& layout);
