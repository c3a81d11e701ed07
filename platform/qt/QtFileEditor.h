#pragma once
// The Qt window of the data file editor.
#include <memory>

class FileEditorView;
class QWidget;
class TFileWindow;

// The backend of editor window `window`, owned by `owner` (may be null); null when unavailable.
std::unique_ptr<FileEditorView> MakeQtFileEditor(TFileWindow& window, QWidget* owner);
