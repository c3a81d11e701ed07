#pragma once
// The pattern of the four directory pickers: a label shows the directory being browsed, a list
// its subdirectories and the places to start from, Select goes into the chosen entry, the
// confirming button takes the shown directory, and Cancel gives back the value the directory had
// when the dialog opened.
#include <string>

#include "platform/Dialog.h"

struct PickerIds {
  int list;
  int label;
  int select;
};

class DirPickerDialog : public TDialog {
 public:
  // `target` is the path edited, `saved` where its opening value is kept; `enterBaseOnClose`
  // makes the base directory current again when the dialog closes.
  DirPickerDialog(TWindow* parent, const DialogTemplate& dialogTemplate, PickerIds ids, std::string& target,
                  std::string& saved, bool enterBaseOnClose);

  void SetupWindow() override;
  void Ok() override;
  void Cancel() override;

  std::string PathLine;  // the chosen entry, handed to the listing

 protected:
  // The Select button's work, for the handler of each picker.
  void SelectEntry();

 private:
  void ListSelected();
  void List(const std::string& path);
  std::string LabelText() const;

  PickerIds ids_;
  std::string& target_;
  std::string& saved_;
  bool enterBaseOnClose_;
};

// A picker template: the layout every picker shares, at the positions of one of them.
struct PickerLayout {
  const char* name;
  const char* caption;
  int x, y, cx, cy;
  PickerIds ids;
  const char* confirm;    // "Use" or "OK"
  const char* firstText;  // "Path to Data"
  int selectX, selectY, confirmY, cancelY;
  int firstTextX, firstTextY, firstTextCx;
  int labelX, labelY, labelCx;
  bool directoriesText;  // the "Directories" text above the list
  int listX, listY, listCx, listCy;
};
DialogTemplate MakePickerTemplate(const PickerLayout& layout);
