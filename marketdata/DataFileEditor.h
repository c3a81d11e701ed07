#pragma once
// The data file editor: the platform's file-editing window with the menu "EditorMenu" and its
// own Exit. The main window owns it and lets it open one at a time.
#include <functional>
#include <memory>
#include <string>

#include "platform/EditWindow.h"

class TWindow;

const MenuTemplate& EditorMenu();

class DataFileEditor : public TFileWindow {
 public:
  DataFileEditor(TWindow* parent, std::string title, std::string fileName, std::function<void()> closed);

  void SetupWindow() override;
  void Command(int id) override;
  // Exit: asks the window to close (a changed text is offered for saving first).
  void CMExit();
};

// Creates the editor window titled "File Editor", untitled, and shows it; `closed` runs once its
// window has gone. On a platform without editor windows: the refusal "No editor window can be
// opened here." and null.
std::unique_ptr<DataFileEditor> OpenEditor(TWindow& mainWindow, std::function<void()> closed);
