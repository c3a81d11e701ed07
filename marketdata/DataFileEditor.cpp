#include "marketdata/DataFileEditor.h"

#include "base/ProgramState.h"

namespace {

MenuTemplate MakeEditorMenu() {
  const auto item = [](int id, const char* text) { return MenuItem{id, text, false, false, {}}; };
  const MenuItem separator{0, "", true, false, {}};
  MenuItem file{0, "&File", false, false, {}};
  file.popup = {item(CM_FILENEW, "&New file"),   item(CM_FILEOPEN, "&Open file..."), separator,
                item(CM_FILESAVE, "&Save file"), item(CM_FILESAVEAS, "Save &as..."), separator,
                item(CM_EXIT, "&Exit")};
  MenuItem edit{0, "&Edit", false, false, {}};
  edit.popup = {item(CM_EDITUNDO, "&Undo"),
                separator,
                item(CM_EDITCUT, "Cu&t"),
                item(CM_EDITCOPY, "&Copy"),
                item(CM_EDITPASTE, "&Paste"),
                separator,
                item(CM_EDITDELETE, "&Delete"),
                item(CM_EDITCLEAR, "C&lear"),
                separator,
                item(CM_EDITFIND, "&Find"),
                item(CM_EDITREPLACE, "&Replace"),
                item(CM_EDITFINDNEXT, "Find &next")};
  return MenuTemplate{"EditorMenu", {file, edit}};
}

}  // namespace

const MenuTemplate& EditorMenu() {
  static const MenuTemplate menu = MakeEditorMenu();
  return menu;
}

DataFileEditor::DataFileEditor(TWindow* parent, std::string title, std::string fileName)
    : TFileWindow(parent, std::move(title), std::move(fileName)) {
  AssignMenu(EditorMenu());
}

DataFileEditor::~DataFileEditor() {
  if (State().PDlg == this) State().PDlg = nullptr;
}

void DataFileEditor::SetupWindow() { TFileWindow::SetupWindow(); }

void DataFileEditor::Command(int id) {
  if (id == CM_EXIT) {
    CMExit();
    return;
  }
  TFileWindow::Command(id);
}

void DataFileEditor::CMExit() { CloseWindow(); }

void OpenEditor(TWindow& mainWindow) {
  ProgramState& state = mainWindow.State();
  auto* editor = new DataFileEditor(&mainWindow, "File Editor", "");
  state.PDlg = editor;
  if (!editor->Create()) {
    delete editor;  // clears PDlg
    mainWindow.ShowRefusal("No editor window can be opened here.");
  }
}

bool CloseEditor(ProgramState& state) {
  if (state.PDlg == nullptr) return true;
  return state.PDlg->CloseWindow();
}
