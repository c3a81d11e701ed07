#include "marketdata/DIA_3.h"

// Not built yet: the dialog opens empty and closes with Cancel.
const DialogTemplate& DIA_3_Template() {
  static const DialogTemplate dialog{"DIA_3", "Select Markets", 0, 0, 120, 60, {}};
  return dialog;
}

TDIA_3Dlg::TDIA_3Dlg(TWindow* parent, std::string_view) : TDialog(parent, DIA_3_Template()) {}
