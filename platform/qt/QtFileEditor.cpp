#include "platform/qt/QtFileEditor.h"

#include "platform/EditWindow.h"

// The editor window is not part of this build yet.
std::unique_ptr<FileEditorView> MakeQtFileEditor(TFileWindow&, QWidget*) { return nullptr; }
