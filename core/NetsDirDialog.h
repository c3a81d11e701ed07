#pragma once
// The "Neural Nets" picker: chooses the neural-net directory.
#include <string_view>

#include "core/DirPickerDialog.h"

const DialogTemplate& NetsDirTemplate();

class NetsDirDialog : public DirPickerDialog {
 public:
  NetsDirDialog(TWindow* parent, std::string_view templateName);
  // The Select button.
  void RTDIA_4105() { SelectEntry(); }
};
