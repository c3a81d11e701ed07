/*
 * Sets up the picker that edits outputLineData, giving its base class the template, the control
 * ids and the paths.
 */
#include "core/DIA_7.h"

#include "core/state/ProgramState.h"

const DialogTemplate& DIA_7_Template() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{
      "DIA_7", "Output", 18, 94, 144, 96, {112, 111, 114}, "Use", "Output Path",
      104, 14, 41, 69, 8, 12, 40, 8, 22, 79, true, 9, 47, 78, 32});
  return dialog;
}

TDIA_7Dlg::TDIA_7Dlg(TWindow* parent, std::string_view)
    : TDirPickerDlg(parent, DIA_7_Template(), {112, 111, 114}, parent->State().PathBoxData.outputLineData,
                    parent->State().PrevPaths.outputLineData, true) {
  // 114 is also the third id in both lists above; change them together.
  Respond(114, &TDIA_7Dlg::RTDIA_7114);
}
