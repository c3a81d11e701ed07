#pragma once
// The backend of the tests: message boxes are recorded, dialogs run scripted user actions, the
// date and the custom-control library are whatever the test says.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Platform.h"

struct RecordedMessage {
  std::string text;
  std::string caption;
  MessageForm form = MessageForm::Refusal;
  const TWindow* owner = nullptr;
  std::string file;  // the file of a problem shown, when it concerns one
};

class RecordingPlatform : public Platform {
 public:
  using Script = std::function<void(TDialog&)>;
  using SurfaceFactory = std::function<std::unique_ptr<TSurface>(TDialog&, int id)>;

  // The next dialog run must be on `templateName`; `script` acts as the user on it. A dialog
  // that the script leaves open is closed as with the system menu (Cancel). A dialog run
  // without a script waiting is closed at once the same way, and recorded as unexpected.
  void ExpectDialog(std::string templateName, Script script = {});

  bool LoadCustomControls() override { return customControlsLoad; }
  int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) override;
  // A problem is recorded as the refusal message it is, its text and its file apart.
  void ShowProblem(TWindow* owner, const Problem& problem) override;
  int ExecDialog(TDialog& dialog) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override { --waitDepth; }
  SystemDate Today() override { return today; }
  std::unique_ptr<FileEditorView> CreateFileEditor(TFileWindow& window) override;
  int Run(TApplication&) override { return 0; }

  std::vector<std::string> MessageTexts() const;
  bool AllScriptsUsed() const { return scripts_.empty(); }

  bool customControlsLoad = true;
  SystemDate today{1993, 6, 15};
  std::vector<RecordedMessage> messages;
  std::vector<std::string> dialogsRun;         // template names, in the order they ran
  std::vector<std::string> unexpectedDialogs;  // runs that found no script or another one
  int waitDepth = 0;                           // wait cursors shown and not yet restored
  int waitShown = 0;                           // how many times the wait cursor was shown
  int maxWaitDepth = 0;
  SurfaceFactory surfaceFactory;  // surfaces for painting dialogs; none when unset
  // Editor windows: a test may install its own factory.
  std::function<std::unique_ptr<FileEditorView>(TFileWindow&)> editorFactory;

 private:
  struct Pending {
    std::string templateName;
    Script script;
  };
  std::deque<Pending> scripts_;
};
