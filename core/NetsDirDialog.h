#pragma once
// The "Neural Nets" picker: chooses the neural-net directory.
#include "core/DirPickerDialog.h"

enum class NetsDirControl { Select = 105, Current = 109, Directories = 110 };

const DialogTemplate& NetsDirTemplate();

class NetsDirDialog : public DirPickerDialog {
 public:
  explicit NetsDirDialog(TWindow* parent);
};
