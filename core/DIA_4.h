#pragma once
// The "Neural Nets" picker: chooses the neural-net directory.
#include <string_view>

#include "core/DirPicker.h"

const DialogTemplate& DIA_4_Template();

class TDIA_4Dlg : public TDirPickerDlg {
 public:
  TDIA_4Dlg(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_4105(TMessage& msg) { SelectEntry(msg); }
};
