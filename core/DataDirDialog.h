#pragma once
// The "Data" picker: chooses the data directory.
#include "core/DirPickerDialog.h"

enum class DataDirControl { Select = 106, Current = 107, Directories = 108 };

const DialogTemplate& DataDirTemplate();

class DataDirDialog : public DirPickerDialog {
 public:
  explicit DataDirDialog(TWindow* parent);
};
