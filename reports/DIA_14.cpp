#include "reports/DIA_14.h"

// Not built yet: the dialog opens empty and closes with Cancel.
const DialogTemplate& DIA_14_Template() {
  static const DialogTemplate dialog{"DIA_14", "Correlation", 0, 0, 120, 60, {}};
  return dialog;
}

TDIA_14Dlg::TDIA_14Dlg(TWindow* parent, std::string_view) : TDialog(parent, DIA_14_Template()) {}
