/*
 * Gives the Select Market dialog one shared template without controls.
 */
#pragma once
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_9_Template();

class TDIA_9Dlg : public TDialog {
 public:
  TDIA_9Dlg(TWindow* parent, std::string_view templateName);
};
