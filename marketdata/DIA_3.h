/*
 * Gives the Select Markets dialog one shared template without controls.
 */
#pragma once
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_3_Template();

class TDIA_3Dlg : public TDialog {
 public:
  TDIA_3Dlg(TWindow* parent, std::string_view templateName);
};
