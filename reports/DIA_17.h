/*
 * An empty "Report Parameters" dialog; its constructor ignores the template name.
 */
#pragma once
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_17_Template();

class TDIA_17Dlg : public TDialog {
 public:
  TDIA_17Dlg(TWindow* parent, std::string_view templateName);
};
