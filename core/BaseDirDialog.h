#pragma once
// The "Change Current Directory" picker: chooses the base directory.
#include "core/DirPickerDialog.h"

enum class BaseDirControl { Current = 105, Directories = 106, Select = 108 };

const DialogTemplate& BaseDirTemplate();

class BaseDirDialog : public DirPickerDialog {
 public:
  explicit BaseDirDialog(TWindow* parent);
};
