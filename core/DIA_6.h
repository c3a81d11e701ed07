#pragma once
// The "Data" picker: chooses the data directory.
#include <string_view>

#include "core/DirPicker.h"

const DialogTemplate& DIA_6_Template();

class TDIA_6Dlg : public TDirPickerDlg {
 public:
  TDIA_6Dlg(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_6106(TMessage& msg) { SelectEntry(msg); }
};
