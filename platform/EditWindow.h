#pragma once
// The file-editing window: a plain text editor with its own menu, the program's only non-modal
// window. The window object holds what the program knows of it; a backend does the editing.
#include <memory>
#include <string>

#include "platform/Window.h"

class FileEditorView;

class TFileWindow : public TWindow {
 public:
  TFileWindow(TWindow* parent, std::string title, std::string fileName);
  ~TFileWindow() override;

  const std::string& FileName() const { return fileName_; }

  virtual void SetupWindow() {}
  // Creates the window through the platform and shows it.
  void Create();
  // Asks the window to close; the backend asks about unsaved changes first.
  void CloseWindow();
  // Called by the backend when the window is gone; the object is deleted after it.
  virtual void Destroyed() {}
  FileEditorView* View() const { return view_.get(); }

 private:
  std::string fileName_;
  std::unique_ptr<FileEditorView> view_;
};

// The backend's side of an editor window.
class FileEditorView {
 public:
  virtual ~FileEditorView() = default;
  virtual void Show() = 0;
  // Closes the window, asking about unsaved changes; false when the user cancelled.
  virtual bool Close() = 0;
};
