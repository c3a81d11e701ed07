#include "marketdata/DIA_9.h"

// Not built yet: the dialog opens empty and closes with Cancel.
const DialogTemplate& DIA_9_Template() {
  static const DialogTemplate dialog{"DIA_9", "Select Market", 0, 0, 120, 60, {}};
  return dialog;
}

TDIA_9Dlg::TDIA_9Dlg(TWindow* parent, std::string_view) : TDialog(parent, DIA_9_Template()) {}
