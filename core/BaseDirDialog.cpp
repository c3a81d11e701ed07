/*
 * Describes one directory picker by its layout and control ids and binds it to Base_Path in the
 * program state. Browsing, Select, OK and Cancel all come from DirPickerDialog.
 */
#include "core/BaseDirDialog.h"

#include "base/ProgramState.h"

namespace {

// The template and the base constructor both take these ids, so the controls created are the ones
// the dialog looks up.
constexpr PickerControls kControls{
    .directories = BaseDirControl::Directories, .current = BaseDirControl::Current, .select = BaseDirControl::Select};

}  // namespace

const DialogTemplate& BaseDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate({
      .name = "DIA_5",
      .caption = "Change Current Directory",
      .dialog = {.x = 18, .y = 18, .cx = 119, .cy = 92},
      .controls = kControls,
      .confirm = "OK",
      .heading = "Current Directory",
      .buttons = {.x = 89, .selectY = 15, .confirmY = 44, .cancelY = 66},
      .headingText = {.x = 10, .y = 2, .cx = 56},
      .current = {.x = 9, .y = 15, .cx = 73},
      .directoriesText = false,
      .directories = {.x = 10, .y = 31, .cx = 72, .cy = 51},
  });
  return dialog;
}

// The base directory is entered by the command after OK, not by the dialog.
BaseDirDialog::BaseDirDialog(TWindow* parent)
    : DirPickerDialog(parent, BaseDirTemplate(), kControls, parent->State().Base_Path, false) {}
