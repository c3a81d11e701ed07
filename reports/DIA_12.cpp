#include "reports/DIA_12.h"

// Not built yet: the dialog opens empty and closes with Cancel.
const DialogTemplate& DIA_12_Template() {
  static const DialogTemplate dialog{"DIA_12", "Basic Report", 0, 0, 120, 60, {}};
  return dialog;
}

TDIA_12Dlg::TDIA_12Dlg(TWindow* parent, std::string_view) : TDialog(parent, DIA_12_Template()) {}
