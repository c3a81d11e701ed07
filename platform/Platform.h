#pragma once
// The operations through which the program reaches the windowing system. A backend implements
// them: the Qt one for the desktop, the console one for orvant-cli, the recording one for tests.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Problem.h"
#include "platform/JobViews.h"
#include "platform/Window.h"

class TApplication;
class TDialog;
class TFileWindow;
class FileEditorView;

struct SystemDate {
  int year = 0;   // four digits
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Loads the library of the dialogs' custom controls; false when it cannot be loaded.
  virtual bool LoadCustomControls() = 0;
  virtual void FreeCustomControls() {}

  // A modal message box with an OK button; returns 1.
  virtual int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) = 0;

  // Tells the user of a problem. The desktop's way: a refusal-form message box of
  // ProblemBoxText.
  virtual void ShowProblem(TWindow* owner, const Problem& problem);

  // Runs a dialog modally: SetupWindow, then the user's actions until it closes. Returns the
  // end code (1 for OK, 2 for Cancel or the close command).
  virtual int ExecDialog(TDialog& dialog) = 0;

  // The wait cursor, shown while an analysis step works; calls nest.
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;

  // Long work with a progress dialog: `work` runs off the window's thread while a modal dialog
  // owned by `owner` shows `caption` and how far it got; the work tells the share done (0 to 1)
  // to the function it is given, which answers false once the user asked to cancel. Returns when
  // the work has returned. The work must not reach the windowing system. A backend without a
  // screen runs it at once on the calling thread, and nothing is cancelled.
  using ProgressWork = std::function<void(const std::function<bool(double done)>& progress)>;
  virtual void RunWithProgress(TWindow* owner, std::string_view caption, const ProgressWork& work);
  // The same, with a text the work tells along with the share done, shown under the caption.
  using TextProgress = std::function<bool(double done, const std::string& text)>;
  using TextProgressWork = std::function<void(const TextProgress& progress)>;
  virtual void RunWithProgressText(TWindow* owner, std::string_view caption, const TextProgressWork& work);

  // The views of the longer jobs (platform/JobViews.h). A backend without a screen has none of
  // them: nothing is chosen, nothing confirmed, and a table is not shown.
  // The files the user picks to read; empty when none was picked.
  virtual std::vector<std::string> ChooseFilesToOpen(TWindow* owner, std::string_view caption, std::string_view filter);
  // The file the user picks to write; empty when none was picked.
  virtual std::string ChooseFileToSave(TWindow* owner, std::string_view caption, std::string_view filter,
                                       std::string_view suggestion);
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(TWindow* owner, std::string_view text, std::string_view caption);
  // Shows `preview`; true when the user confirmed, with the market file name in `target`.
  virtual bool ConfirmImport(TWindow* owner, const ImportPreview& preview, std::string& target);
  // The user's choice of markets and seed in `choice`; false when cancelled.
  virtual bool ChooseTraining(TWindow* owner, TrainingChoice& choice);
  // The user's choice of markets and source to update in `choice`; false when cancelled. The
  // source offered first is the one last chosen (which the backend keeps).
  virtual bool ChooseUpdate(TWindow* owner, UpdateChoice& choice);
  // Shows `table` modally until the user closes it.
  virtual void ShowTable(TWindow* owner, const TableView& table);

  // Today's date.
  virtual SystemDate Today() = 0;

  // The backend of a new editor window; null when this platform has no editor.
  virtual std::unique_ptr<FileEditorView> CreateFileEditor(TFileWindow& window);

  // Shows the application's main window and runs the event loop until it is closed.
  virtual int Run(TApplication& application) = 0;
};

// The text of a problem's message box: the problem's text and, on a line of its own below it,
// the file it concerns, unless the text names that file already.
std::string ProblemBoxText(const Problem& problem);

// Shows the wait cursor for as long as it lives; with no platform (work without a screen) it
// shows nothing.
class WaitCursor {
 public:
  explicit WaitCursor(Platform& platform) : WaitCursor(&platform) {}
  explicit WaitCursor(Platform* platform) : platform_(platform) {
    if (platform_ != nullptr) platform_->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (platform_ != nullptr) platform_->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Platform* platform_;
};
