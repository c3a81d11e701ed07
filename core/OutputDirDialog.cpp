#include "core/OutputDirDialog.h"

#include "base/ProgramState.h"

const DialogTemplate& OutputDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{
      "DIA_7", "Output", 18, 94, 144, 96, {112, 111, 114}, "Use", "Output Path", 104, 14, 41, 69, 8, 12, 40, 8, 22,
      79,      true,     9,  47, 78,  32});
  return dialog;
}

OutputDirDialog::OutputDirDialog(TWindow* parent, std::string_view)
    : DirPickerDialog(parent, OutputDirTemplate(), {112, 111, 114}, parent->State().PathBoxData.outputLineData,
                      parent->State().PrevPaths.outputLineData, true) {
  Respond(114, Notify::Clicked, &OutputDirDialog::RTDIA_7114);
}
