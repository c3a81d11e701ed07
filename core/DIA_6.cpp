/*
 * Sets up the picker that edits inputLineData, giving its base class the template, the control ids
 * and the paths.
 */
#include "core/DIA_6.h"

#include "core/state/ProgramState.h"

const DialogTemplate& DIA_6_Template() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{
      "DIA_6", "Data", 18, 94, 136, 96, {108, 107, 106}, "Use", "Path to Data",
      100, 14, 42, 71, 8, 12, 40, 8, 22, 79, true, 9, 47, 78, 32});
  return dialog;
}

TDIA_6Dlg::TDIA_6Dlg(TWindow* parent, std::string_view)
    : TDirPickerDlg(parent, DIA_6_Template(), {108, 107, 106}, parent->State().PathBoxData.inputLineData,
                    parent->State().PrevPaths.inputLineData, true) {
  // 106 is also the third id in both lists above; change them together.
  Respond(106, &TDIA_6Dlg::RTDIA_6106);
}
