// Data > Edit Data File...: the editor with a market file open, its Find dialog and its question
// about unsaved changes.
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DataFileEditor.h"
#include "platform/qt/QtEditorWidget.h"

namespace {

QtEditorWidget* EditorOnScreen() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* editor = qobject_cast<QtEditorWidget*>(widget); editor != nullptr && editor->isVisible()) return editor;
  return nullptr;
}

void Editor(ShotContext& shot) {
  // The editor as Open file... leaves it, with the market file loaded.
  std::unique_ptr<DataFileEditor> editor;
  editor = std::make_unique<DataFileEditor>(&shot.frame, "File Editor", shot.demo.data + "/CRUDE.DAT",
                                            [&editor] { editor.reset(); });
  if (!editor->Create()) {
    ++ShotFailures();
    return;
  }
  Settle();
  QtEditorWidget* window = EditorOnScreen();
  if (window == nullptr) {
    ++ShotFailures();
    return;
  }
  window->Editor().moveCursor(QTextCursor::End);
  window->Editor().moveCursor(QTextCursor::StartOfBlock);
  window->Editor().ensureCursorVisible();
  Settle();
  shot.Save(*window, "editor");

  shot.ShootModal("editor-find", [&] { window->MenuAction(CM_EDITFIND)->trigger(); });
  window->Editor().insertPlainText("230912    23.128000    23.300000    22.950000    23.210000");
  shot.ShootModal("editor-save-changes", [&] { editor->CloseWindow(); });

  // Escape cancelled the question: the editor is still open, its text unsaved.
  if (editor != nullptr) {
    editor->View()->SetModified(false);
    editor->CloseWindow();
  }
  Settle();
}

}  // namespace

REGISTER_SHOT("editor", Editor);
