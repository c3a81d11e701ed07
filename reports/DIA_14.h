/*
 * An empty "Correlation" dialog; its constructor ignores the template name.
 */
#pragma once
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DIA_14_Template();

class TDIA_14Dlg : public TDialog {
 public:
  TDIA_14Dlg(TWindow* parent, std::string_view templateName);
};
