#include "core/DataDirDialog.h"

#include "base/ProgramState.h"

const DialogTemplate& DataDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{
      "DIA_6", "Data", 18, 94, 136, 96, {108, 107, 106}, "Use", "Path to Data", 100, 14, 42, 71, 8, 12, 40, 8, 22,
      79,      true,   9,  47, 78,  32});
  return dialog;
}

DataDirDialog::DataDirDialog(TWindow* parent, std::string_view)
    : DirPickerDialog(parent, DataDirTemplate(), {108, 107, 106}, parent->State().PathBoxData.inputLineData,
                      parent->State().PrevPaths.inputLineData, true) {
  Respond(106, Notify::Clicked, &DataDirDialog::RTDIA_6106);
}
