#include "core/DirPickerDialog.h"

#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/DirList.h"

DirPickerDialog::DirPickerDialog(TWindow* parent, const DialogTemplate& dialogTemplate, PickerIds ids,
                                 std::string& target, std::string& saved, bool enterBaseOnClose)
    : TDialog(parent, dialogTemplate), ids_(ids), target_(target), saved_(saved), enterBaseOnClose_(enterBaseOnClose) {
  saved_ = target_;
  DoubleClickActsAs(ids_.list, ids_.select);  // a double click on an entry goes into it
}

std::string DirPickerDialog::LabelText() const { return Item(ids_.label)->text; }

// Lists `path`. A path that names no existing directory lists the directory shown before, or
// the base directory when nothing was shown yet; so the label always names a real directory.
void DirPickerDialog::List(const std::string& path) {
  if (DlgDirList(*this, path, ids_.list, ids_.label, kDirectoriesAndDrives)) return;
  const std::string shown = LabelText();
  if (!shown.empty() && DlgDirList(*this, shown, ids_.list, ids_.label, kDirectoriesAndDrives)) return;
  DlgDirList(*this, State().Base_Path, ids_.list, ids_.label, kDirectoriesAndDrives);
}

void DirPickerDialog::SetupWindow() { List(target_); }

void DirPickerDialog::ListSelected() {
  if (!DlgDirSelect(*this, PathLine, ids_.list)) return;
  // Entries are relative to the directory shown.
  if (!PathLine.empty() && PathLine.front() != '/') PathLine = LabelText() + "/" + PathLine;
  List(PathLine);
}

void DirPickerDialog::SelectEntry() {
  if (Item(ids_.list)->selection < 0) return;
  ListSelected();
  target_ = LabelText();
}

void DirPickerDialog::Ok() {
  if (Item(ids_.list)->selection >= 0) ListSelected();
  target_ = LabelText();
  if (enterBaseOnClose_) EnterDirectory(State().Base_Path);
  CloseWindow(IDOK);
}

void DirPickerDialog::Cancel() {
  target_ = saved_;
  if (enterBaseOnClose_) EnterDirectory(State().Base_Path);
  CloseWindow(IDCANCEL);
}

DialogTemplate MakePickerTemplate(const PickerLayout& l) {
  DialogTemplate t{l.name, l.caption, l.x, l.y, l.cx, l.cy, {}};
  t.Add(kNoId, ControlKind::ShadedFrame, "", 2, 2, l.cx - 4, l.cy - 4);
  t.Add(l.ids.select, ControlKind::PushButton, "Select", l.selectX, l.selectY, 24, 14);
  t.Add(IDOK, ControlKind::DefPushButton, l.confirm, l.selectX, l.confirmY, 24, 14);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", l.selectX, l.cancelY, 24, 14);
  t.Add(kNoId, ControlKind::Text, l.firstText, l.firstTextX, l.firstTextY, l.firstTextCx, 8);
  t.Add(l.ids.label, ControlKind::Text, "", l.labelX, l.labelY, l.labelCx, 10);
  if (l.directoriesText) t.Add(kNoId, ControlKind::Text, "Directories", 8, 36, 35, 8);
  t.Add(l.ids.list, ControlKind::ListBox, "", l.listX, l.listY, l.listCx, l.listCy);
  return t;
}
