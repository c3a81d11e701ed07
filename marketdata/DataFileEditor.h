#pragma once
// The data file editor: the platform's file-editing window with the menu "EditorMenu" and its
// own Exit. At most one is open; PDlg refers to it exactly as long as its window exists.
#include <string>

#include "platform/EditWindow.h"

struct ProgramState;
class TWindow;

const MenuTemplate& EditorMenu();

class DataFileEditor : public TFileWindow {
 public:
  DataFileEditor(TWindow* parent, std::string title, std::string fileName);
  // The window is gone: no editor is open any more.
  ~DataFileEditor() override;

  void SetupWindow() override;
  void Command(int id) override;
  // Exit: asks the window to close (a changed text is offered for saving first).
  void CMExit();
};

// Creates the editor window titled "File Editor", untitled, records it in PDlg and shows it.
void OpenEditor(TWindow& mainWindow);
// Closes the editor if one is open, asking about unsaved changes; false when the user
// cancelled (the editor then stays open).
bool CloseEditor(ProgramState& state);
