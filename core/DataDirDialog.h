#pragma once
// The "Data" picker: chooses the data directory.
#include <string_view>

#include "core/DirPickerDialog.h"

const DialogTemplate& DataDirTemplate();

class DataDirDialog : public DirPickerDialog {
 public:
  DataDirDialog(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_6106() { SelectEntry(); }
};
