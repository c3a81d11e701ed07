/*
 * An empty "Basic Report" dialog; its constructor ignores the template name.
 */
#pragma once
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_12_Template();

class TDIA_12Dlg : public TDialog {
 public:
  TDIA_12Dlg(TWindow* parent, std::string_view templateName);
};
