/*
 * Lets the user browse directories and writes the choice straight into a string owned by the
 * caller. List fills the list box and the label together, and the label then serves as the record
 * of where the user is: relative entries are joined to it and the target is read back from it.
 * Select and Ok both go through ListSelected, while Cancel restores the copy taken at
 * construction.
 */
#include "core/DirPickerDialog.h"

#include "base/Paths.h"
#include "base/ProgramState.h"
#include "platform/DirList.h"

// The target is held by reference and must outlive the dialog.
DirPickerDialog::DirPickerDialog(TWindow* parent, const DialogTemplate& dialogTemplate, PickerControls controls,
                                 std::string& target, bool enterBaseOnClose)
    : TDialog(parent, dialogTemplate),
      directories_(this, controls.directories),
      current_(this, controls.current),
      target_(target),
      opening_(target),
      enterBaseOnClose_(enterBaseOnClose) {
  Respond(controls.select, Notify::Clicked, &DirPickerDialog::OnSelect);
  DoubleClickActsAs(controls.directories, controls.select);  // a double click on an entry goes into it
}

bool DirPickerDialog::ListHere(const std::string& path) {
  return DlgDirList(*this, path, directories_.Id(), current_.Id(), kDirectoriesAndDrives);
}

// Lists `path`. A path that names no existing directory lists the directory shown before, or
// the base directory when nothing was shown yet; so the label always names a real directory.
void DirPickerDialog::List(const std::string& path) {
  if (ListHere(path)) return;
  const std::string shown = current_.GetText();
  if (!shown.empty() && ListHere(shown)) return;
  ListHere(State().Base_Path);
}

void DirPickerDialog::SetupWindow() { List(target_); }

void DirPickerDialog::ListSelected() {
  // With "/data" shown, the entry "old" becomes "/data/old"; an entry that starts with '/' is
  // listed as it stands.
  std::string entry;
  if (!DlgDirSelect(*this, entry, directories_.Id())) return;
  // Entries are relative to the directory shown.
  if (!entry.empty() && entry.front() != '/') entry = current_.GetText() + "/" + entry;
  List(entry);
}

void DirPickerDialog::OnSelect() {
  if (directories_.GetSelIndex() < 0) return;
  ListSelected();
  // Read from the label and not from the entry, so the target is the directory really listed, even
  // when List fell back to another.
  target_ = current_.GetText();
}

void DirPickerDialog::Ok() {
  // An entry still marked is entered first, so confirming takes that entry and not its parent.
  if (directories_.GetSelIndex() >= 0) ListSelected();
  target_ = current_.GetText();
  if (enterBaseOnClose_) EnterDirectory(State().Base_Path);
  CloseWindow(IDOK);
}

void DirPickerDialog::Cancel() {
  // Needed because OnSelect may already have changed the target.
  target_ = opening_;
  if (enterBaseOnClose_) EnterDirectory(State().Base_Path);
  CloseWindow(IDCANCEL);
}

DialogTemplate MakePickerTemplate(const PickerLayout& l) {
  DialogTemplate t{l.name, l.caption, l.dialog.x, l.dialog.y, l.dialog.cx, l.dialog.cy, {}};
  // The frame lies 2 units inside each edge: a dialog of 136 by 96 gets one of 132 by 92.
  t.Add(kNoId, ControlKind::ShadedFrame, "", 2, 2, l.dialog.cx - 4, l.dialog.cy - 4);
  t.Add(l.controls.select, ControlKind::PushButton, "Select", l.buttons.x, l.buttons.selectY, 24, 14);
  t.Add(IDOK, ControlKind::DefPushButton, l.confirm, l.buttons.x, l.buttons.confirmY, 24, 14);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", l.buttons.x, l.buttons.cancelY, 24, 14);
  t.Add(kNoId, ControlKind::Text, l.heading, l.headingText.x, l.headingText.y, l.headingText.cx, 8);
  t.Add(l.controls.current, ControlKind::Text, "", l.current.x, l.current.y, l.current.cx, 10);
  if (l.directoriesText) t.Add(kNoId, ControlKind::Text, "Directories", 8, 36, 35, 8);
  t.Add(l.controls.directories, ControlKind::ListBox, "", l.directories.x, l.directories.y, l.directories.cx,
        l.directories.cy);
  return t;
}
