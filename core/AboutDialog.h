#pragma once
// The About box: names the program and describes it. No buttons: Escape or the system menu close it.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& AboutTemplate();

class AboutDialog : public TDialog {
 public:
  AboutDialog(TWindow* parent, std::string_view templateName);
};
