#pragma once
// The Qt window of the data file editor: a top-level window owned by the main window (closed
// with it), the file window's menu as its menu bar, a plain text editor as its client.
#include <memory>

class FileEditorView;
class QWidget;
class TFileWindow;

// The backend of editor window `window`, owned by `owner` (may be null); null when unavailable.
std::unique_ptr<FileEditorView> MakeQtFileEditor(TFileWindow& window, QWidget* owner);
