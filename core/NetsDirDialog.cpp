#include "core/NetsDirDialog.h"

#include "base/ProgramState.h"

const DialogTemplate& NetsDirTemplate() {
  static const DialogTemplate dialog = MakePickerTemplate(PickerLayout{"DIA_4",
                                                                       "Neural Nets",
                                                                       18,
                                                                       94,
                                                                       136,
                                                                       96,
                                                                       {110, 109, 105},
                                                                       "Use",
                                                                       "Path to Nets",
                                                                       100,
                                                                       13,
                                                                       41,
                                                                       70,
                                                                       8,
                                                                       12,
                                                                       40,
                                                                       8,
                                                                       22,
                                                                       79,
                                                                       true,
                                                                       9,
                                                                       47,
                                                                       78,
                                                                       32});
  return dialog;
}

NetsDirDialog::NetsDirDialog(TWindow* parent, std::string_view)
    : DirPickerDialog(parent, NetsDirTemplate(), {110, 109, 105}, parent->State().PathBoxData.netsLineData,
                      parent->State().PrevPaths.netsLineData, true) {
  Respond(105, Notify::Clicked, &NetsDirDialog::RTDIA_4105);
}
