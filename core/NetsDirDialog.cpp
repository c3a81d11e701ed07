/*
 * Lays out the picker of the neural-net directory and ties it to the netsDir path of the program
 * state; the base class does the choosing.
 */
#include "core/NetsDirDialog.h"

#include "base/ProgramState.h"

namespace {

// Given to both the template and the base class, so that the layout and the code behind it use the
// same control ids.
constexpr PickerControls kControls{
    .directories = NetsDirControl::Directories, .current = NetsDirControl::Current, .select = NetsDirControl::Select};

}  // namespace

const DialogTemplate& NetsDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate({
      .name = "DIA_4",
      .caption = "Neural Nets",
      .dialog = {.x = 18, .y = 94, .cx = 136, .cy = 96},
      .controls = kControls,
      .confirm = "Use",
      .heading = "Path to Nets",
      .buttons = {.x = 100, .selectY = 13, .confirmY = 41, .cancelY = 70},
      .headingText = {.x = 8, .y = 12, .cx = 40},
      .current = {.x = 8, .y = 22, .cx = 79},
      .directoriesText = true,
      .directories = {.x = 9, .y = 47, .cx = 78, .cy = 32},
  });
  return dialog;
}

NetsDirDialog::NetsDirDialog(TWindow* parent)
    : DirPickerDialog(parent, NetsDirTemplate(), kControls, parent->State().paths.netsDir, true) {}
