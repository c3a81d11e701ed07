/*
 * Builds the editor's menu and a file window that carries it, and opens that window for the main
 * window. Commands arrive at the editor first, which handles Exit itself and hands the rest to the
 * file window base. The caller owns the editor it gets back and must be ready for null.
 */
#include "marketdata/DataFileEditor.h"

namespace {

MenuTemplate MakeEditorMenu() {
  const auto item = [](int id, const char* text) { return MenuItem{id, text, false, false, {}, {}}; };
  const MenuItem separator{0, "", true, false, {}, {}};
  MenuItem file{0, "&File", false, false, {}, {}};
  file.popup = {item(CM_FILENEW, "&New file"),   item(CM_FILEOPEN, "&Open file..."), separator,
                item(CM_FILESAVE, "&Save file"), item(CM_FILESAVEAS, "Save &as..."), separator,
                item(CM_EXIT, "&Exit")};
  MenuItem edit{0, "&Edit", false, false, {}, {}};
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
  // Built on the first call and kept until the program ends, so the reference stays valid for
  // every editor.
  static const MenuTemplate menu = MakeEditorMenu();
  return menu;
}

DataFileEditor::DataFileEditor(TWindow* parent, std::string title, std::string fileName, std::function<void()> closed)
    : TFileWindow(parent, std::move(title), std::move(fileName), std::move(closed)) {
  AssignMenu(EditorMenu());
}

void DataFileEditor::SetupWindow() { TFileWindow::SetupWindow(); }

void DataFileEditor::Command(int id) {
  // Exit is caught before the base class sees it and ends in CloseWindow.
  if (id == CM_EXIT) {
    CMExit();
    return;
  }
  TFileWindow::Command(id);
}

void DataFileEditor::CMExit() { CloseWindow(); }

std::unique_ptr<DataFileEditor> OpenEditor(TWindow& mainWindow, std::function<void()> closed) {
  auto editor = std::make_unique<DataFileEditor>(&mainWindow, "File Editor", "", std::move(closed));
  // When Create fails, the editor is destroyed on return, and the refusal is shown by the main
  // window, which still exists.
  if (editor->Create()) return editor;
  mainWindow.ShowRefusal("No editor window can be opened here.");
  return nullptr;
}
