#include "reports/DIA_17.h"

// Not built yet: the dialog opens empty and closes with Cancel.
const DialogTemplate& DIA_17_Template() {
  static const DialogTemplate dialog{"DIA_17", "Report Parameters", 0, 0, 120, 60, {}};
  return dialog;
}

TDIA_17Dlg::TDIA_17Dlg(TWindow* parent, std::string_view) : TDialog(parent, DIA_17_Template()) {}
