#include "reports/DIA_8.h"

// Not built yet: the dialog opens empty and closes with Cancel.
const DialogTemplate& DIA_8_Template() {
  static const DialogTemplate dialog{"DIA_8", "Graphs", 0, 0, 120, 60, {}};
  return dialog;
}

TDIA_8Dlg::TDIA_8Dlg(TWindow* parent, std::string_view) : TDialog(parent, DIA_8_Template()) {}
