#pragma once
// The "Output" picker: chooses the output directory.
#include <string_view>

#include "core/DirPicker.h"

const DialogTemplate& DIA_7_Template();

class TDIA_7Dlg : public TDirPickerDlg {
 public:
  TDIA_7Dlg(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_7114(TMessage& msg) { SelectEntry(msg); }
};
