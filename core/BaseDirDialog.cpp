#include "core/BaseDirDialog.h"

#include "base/ProgramState.h"

const DialogTemplate& BaseDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{"DIA_5",
                                                                       "Change Current Directory",
                                                                       18,
                                                                       18,
                                                                       119,
                                                                       92,
                                                                       {106, 105, 108},
                                                                       "OK",
                                                                       "Current Directory",
                                                                       89,
                                                                       15,
                                                                       44,
                                                                       66,
                                                                       10,
                                                                       2,
                                                                       56,
                                                                       9,
                                                                       15,
                                                                       73,
                                                                       false,
                                                                       10,
                                                                       31,
                                                                       72,
                                                                       51});
  return dialog;
}

// The base directory is entered by the command after OK, not by the dialog.
BaseDirDialog::BaseDirDialog(TWindow* parent, std::string_view)
    : DirPickerDialog(parent, BaseDirTemplate(), {106, 105, 108}, parent->State().Base_Path, parent->State().Temp_Path,
                      false) {
  Respond(108, Notify::Clicked, &BaseDirDialog::RTDIA_5108);
}
