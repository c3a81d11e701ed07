/*
 * An empty "Graphs" dialog; its constructor ignores the template name.
 */
#pragma once
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_8_Template();

class TDIA_8Dlg : public TDialog {
 public:
  TDIA_8Dlg(TWindow* parent, std::string_view templateName);
};
