#pragma once
// The "Change Current Directory" picker: chooses the base directory.
#include <string_view>

#include "core/DirPicker.h"

const DialogTemplate& DIA_5_Template();

class TDIA_5Dlg : public TDirPickerDlg {
 public:
  TDIA_5Dlg(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_5108(TMessage& msg) { SelectEntry(msg); }
};
