#pragma once
// The About box: names the program and describes it. No buttons: Escape or the system menu close it.
#include "platform/Dialog.h"

const DialogTemplate& AboutTemplate();

class AboutDialog : public TDialog {
 public:
  explicit AboutDialog(TWindow* parent);
};
