/*
 * Sets up the picker that edits netsLineData, giving its base class the template, the control ids
 * and the paths.
 */
#include "core/DIA_4.h"

#include "core/state/ProgramState.h"

const DialogTemplate& DIA_4_Template() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{
      "DIA_4", "Neural Nets", 18, 94, 136, 96, {110, 109, 105}, "Use", "Path to Nets",
      100, 13, 41, 70, 8, 12, 40, 8, 22, 79, true, 9, 47, 78, 32});
  return dialog;
}

TDIA_4Dlg::TDIA_4Dlg(TWindow* parent, std::string_view)
    : TDirPickerDlg(parent, DIA_4_Template(), {110, 109, 105}, parent->State().PathBoxData.netsLineData,
                    parent->State().PrevPaths.netsLineData, true) {
  // 105 is also the third id in both lists above; change them together.
  Respond(105, &TDIA_4Dlg::RTDIA_4105);
}
