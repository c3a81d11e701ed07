#pragma once
// The About box: names the program and describes it. No buttons: Escape or the system menu close it.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_1_Template();

class TDIA_1Dlg : public TDialog {
 public:
  TDIA_1Dlg(TWindow* parent, std::string_view templateName);
};
