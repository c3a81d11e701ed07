#pragma once
// The "Output" picker: chooses the output directory.
#include <string_view>

#include "core/DirPickerDialog.h"

const DialogTemplate& OutputDirTemplate();

class OutputDirDialog : public DirPickerDialog {
 public:
  OutputDirDialog(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_7114() { SelectEntry(); }
};
