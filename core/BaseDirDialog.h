#pragma once
// The "Change Current Directory" picker: chooses the base directory.
#include <string_view>

#include "core/DirPickerDialog.h"

const DialogTemplate& BaseDirTemplate();

class BaseDirDialog : public DirPickerDialog {
 public:
  BaseDirDialog(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_5108() { SelectEntry(); }
};
