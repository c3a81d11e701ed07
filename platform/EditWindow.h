#pragma once
// The file-editing window: a plain text editor with a menu of its own, the program's only
// non-modal window. The window object holds the file (its name, its form on disk) and runs the
// file commands and the question about unsaved changes; its backend view does the editing, the
// file dialogs and the questions on screen.
//
// Whoever creates a file window owns it; the window tells its owner through a handler when it
// has closed, and the owner may destroy it from inside that handler.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/TextFile.h"

// The standard commands of a file-editing window's menu.
enum EditorCommand : int {
  CM_EDITCUT = 24320,
  CM_EDITCOPY = 24321,
  CM_EDITPASTE = 24322,
  CM_EDITDELETE = 24323,
  CM_EDITCLEAR = 24324,
  CM_EDITUNDO = 24325,
  CM_EDITFIND = 24326,
  CM_EDITREPLACE = 24327,
  CM_EDITFINDNEXT = 24328,
  CM_FILENEW = 24329,
  CM_FILEOPEN = 24330,
  CM_FILESAVE = 24333,
  CM_FILESAVEAS = 24334,
  CM_EXIT = 24340,
};

class FileEditorView;

class TFileWindow : public TFrameWindow {
 public:
  // `closed` runs once the window has gone, whether the user closed it or its window was
  // destroyed with its owner's.
  TFileWindow(TWindow* parent, std::string title, std::string fileName, std::function<void()> closed);
  ~TFileWindow() override;

  // The file being edited; empty while the text is untitled.
  const std::string& FileName() const { return fileName_; }
  // The title and the file's name joined by " - ", "(Untitled)" standing for no name.
  std::string Caption() const;

  virtual void SetupWindow() {}
  // Creates the window through the platform and shows it; false when the platform has no
  // editor window (nothing is shown then).
  bool Create();
  // Asks the window to close: a changed text is offered for saving first. Returns false when
  // the user cancelled (the window stays open); otherwise the window is gone and the closed
  // handler has run, which may have destroyed this object.
  bool CloseWindow();
  // The backend's window vanished without closing (its owner destroyed it): the closed handler
  // runs, as after CloseWindow.
  void WindowDestroyed();

  // The menu commands; the editing ones are handed to the view.
  void Command(int id) override;
  // Whether the text may be dropped: unchanged, saved, or the user chose to discard it.
  bool CanClose() override;

  void CmFileNew();
  void CmFileOpen();
  bool CmFileSave();
  bool CmFileSaveAs();

  FileEditorView* View() const { return view_.get(); }
  const TextFileFormat& Format() const { return format_; }

  // The program is being ended by a signal, with nobody to answer a question: the changed text
  // of every open editor window is kept in its recovery file, beside its file (an untitled text
  // in the current directory), and the files themselves are left as they are. The next opening
  // of the file offers the kept text.
  static void KeepUnsavedTexts();
  // The recovery file of `path`: "PATH.recovered".
  static std::string RecoveryName(const std::string& path);

 private:
  bool Load(const std::string& path);
  bool SaveTo(const std::string& path);
  void SetFileName(std::string fileName);
  void Closed();
  void KeepUnsavedText();
  void OfferRecovered(const std::string& path);

  std::string fileName_;
  std::function<void()> closed_;
  TextFileFormat format_;
  std::unique_ptr<FileEditorView> view_;
};

// The backend's side of an editor window. Text crosses as UTF-8 with "\n" line ends.
class FileEditorView {
 public:
  enum class Answer { Save, Discard, Cancel };

  virtual ~FileEditorView() = default;
  virtual void Show() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string GetText() const = 0;
  // Replaces the whole text; the text is then unchanged and nothing is left to undo.
  virtual void SetText(const std::string& text) = 0;
  // Whether the user changed the text since it was set or last saved.
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // The file dialogs, starting in `directory`; nothing when the user cancelled.
  virtual std::optional<std::string> AskOpenFileName(const std::string& directory) = 0;
  virtual std::optional<std::string> AskSaveFileName(const std::string& directory,
                                                     const std::string& suggestedName) = 0;
  // "Save the changes to NAME?" with Save, Discard and Cancel.
  virtual Answer AskSaveChanges(const std::string& name) = 0;
  // Whether to open the text of NAME that was kept when the program was ended with it unsaved,
  // instead of the file's own: Yes or No.
  virtual bool AskOpenRecovered(const std::string& name) = 0;
  // Whether to save over NAME, which another program changed since the editor read or saved it
  // (an import, an added bar): Yes or No.
  virtual bool AskSaveOverChanged(const std::string& name) = 0;
  // A message about a file that could not be read or written, owned by the editor window.
  virtual void ShowMessage(const std::string& text) = 0;
  // Undo, the clipboard, delete, clear, find, replace and find next.
  virtual void EditCommand(int id) = 0;
  // Closes the window without asking anything; nothing reaches the file window after it.
  virtual void Destroy() = 0;
};
