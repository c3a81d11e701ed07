#pragma once
// The "Output" picker: chooses the output directory.
#include "core/DirPickerDialog.h"

enum class OutputDirControl { Current = 111, Directories = 112, Select = 114 };

const DialogTemplate& OutputDirTemplate();

class OutputDirDialog : public DirPickerDialog {
 public:
  explicit OutputDirDialog(TWindow* parent);
};
