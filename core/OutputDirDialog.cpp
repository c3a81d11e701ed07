/*
 * Lays out the picker of the output directory and ties it to the outputDir path of the program
 * state; the base class does the choosing.
 */
#include "core/OutputDirDialog.h"

#include "base/ProgramState.h"

namespace {

constexpr PickerControls kControls{.directories = OutputDirControl::Directories,
                                   .current = OutputDirControl::Current,
                                   .select = OutputDirControl::Select};

}  // namespace

// The template is built on the first call and kept, so the reference returned stays valid for
// later dialogs.
const DialogTemplate& OutputDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate({
      .name = "DIA_7",
      .caption = "Output",
      .dialog = {.x = 18, .y = 94, .cx = 144, .cy = 96},
      .controls = kControls,
      .confirm = "Use",
      .heading = "Output Path",
      .buttons = {.x = 104, .selectY = 14, .confirmY = 41, .cancelY = 69},
      .headingText = {.x = 8, .y = 12, .cx = 40},
      .current = {.x = 8, .y = 22, .cx = 79},
      .directoriesText = true,
      .directories = {.x = 9, .y = 47, .cx = 78, .cy = 32},
  });
  return dialog;
}

// The base class receives the path in the program state itself as its argument, not a text from
// this dialog.
OutputDirDialog::OutputDirDialog(TWindow* parent)
    : DirPickerDialog(parent, OutputDirTemplate(), kControls, parent->State().paths.outputDir, true) {}
