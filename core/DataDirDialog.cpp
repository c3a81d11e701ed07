/*
 * Supplies the data directory's layout, control ids and path to the shared directory picker, which
 * does the browsing. The same kControls goes to the template and to the base class, so both mean
 * the same controls.
 */
#include "core/DataDirDialog.h"

#include "base/ProgramState.h"

namespace {

constexpr PickerControls kControls{
    .directories = DataDirControl::Directories, .current = DataDirControl::Current, .select = DataDirControl::Select};

}  // namespace

const DialogTemplate& DataDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate({
      .name = "DIA_6",
      .caption = "Data",
      .dialog = {.x = 18, .y = 94, .cx = 136, .cy = 96},
      .controls = kControls,
      .confirm = "Use",
      .heading = "Path to Data",
      .buttons = {.x = 100, .selectY = 14, .confirmY = 42, .cancelY = 71},
      .headingText = {.x = 8, .y = 12, .cx = 40},
      .current = {.x = 8, .y = 22, .cx = 79},
      .directoriesText = true,
      .directories = {.x = 9, .y = 47, .cx = 78, .cy = 32},
  });
  return dialog;
}

// The base class gets dataDir by reference, so browsing edits the parent's state directly.
DataDirDialog::DataDirDialog(TWindow* parent)
    : DirPickerDialog(parent, DataDirTemplate(), kControls, parent->State().paths.dataDir, true) {}
