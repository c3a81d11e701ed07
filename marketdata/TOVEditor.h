#pragma once
// The data file editor window.
struct ProgramState;
class TWindow;

// Creates the editor window titled "File Editor", untitled, records it in PDlg and shows it.
void OpenEditor(TWindow& mainWindow);
// Closes the editor if one is open, asking about unsaved changes; false when the user
// cancelled (the editor then stays open).
bool CloseEditor(ProgramState& state);
