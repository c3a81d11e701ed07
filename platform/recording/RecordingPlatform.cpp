/*
 * Runs dialogs and message boxes without a screen: a test queues user actions beforehand and reads
 * back afterwards what happened. ExpectDialog fills a first-in, first-out queue, and ExecDialog
 * takes from its front while it carries one dialog from setup to close within a single call. A
 * dialog that paints does so before its script acts, on surfaces that come from surfaceFactory.
 */
#include "platform/recording/RecordingPlatform.h"

#include "platform/EditWindow.h"
#include "platform/Surface.h"

namespace {

// The recording backend's view of a dialog: hands out the test's surfaces.
class RecordingView : public DialogView {
 public:
  RecordingView(TDialog& dialog, const RecordingPlatform::SurfaceFactory& factory)
      : dialog_(dialog), factory_(factory) {}
  void ControlChanged(int) override {}
  std::unique_ptr<TSurface> GetSurface(int id) override { return factory_ ? factory_(dialog_, id) : nullptr; }

 private:
  TDialog& dialog_;
  const RecordingPlatform::SurfaceFactory& factory_;
};

}  // namespace

void RecordingPlatform::ExpectDialog(std::string templateName, Script script) {
  scripts_.push_back({std::move(templateName), std::move(script)});
}

int RecordingPlatform::MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) {
  messages.push_back({std::string(text), std::string(caption), form, owner, ""});
  return 1;
}

void RecordingPlatform::ShowProblem(TWindow* owner, const Problem& problem) {
  messages.push_back({ProblemText(problem), std::string(kDefaultCaption), MessageForm::Refusal, owner, problem.file});
}

int RecordingPlatform::ExecDialog(TDialog& dialog) {
  const std::string& name = dialog.Template().name;
  dialogsRun.push_back(name);
  RecordingView view(dialog, surfaceFactory);
  dialog.SetView(&view);
  dialog.SetupWindow();
  if (dialog.Paints()) {
    dialog.PaintWindows();
    dialog.AfterPaint();
  }
  if (!scripts_.empty() && scripts_.front().templateName == name) {
    // The script leaves the queue before it runs, so a dialog that it opens in turn finds the next
    // expectation at the front.
    Script script = std::move(scripts_.front().script);
    scripts_.pop_front();
    if (script) script(dialog);
  } else {
    // A script waiting for another template stays at the front, so AllScriptsUsed keeps returning
    // false until a matching run takes it.
    unexpectedDialogs.push_back(name);
  }
  if (!dialog.IsClosed()) dialog.UserClosed();
  if (!dialog.IsClosed()) dialog.CloseWindow(IDCANCEL);
  // The view is a local of this call, so the dialog must drop its address before the return.
  dialog.SetView(nullptr);
  return dialog.Result();
}

void RecordingPlatform::BeginWaitCursor() {
  ++waitShown;
  ++waitDepth;
  if (waitDepth > maxWaitDepth) maxWaitDepth = waitDepth;
}

std::unique_ptr<FileEditorView> RecordingPlatform::CreateFileEditor(TFileWindow& window) {
  return editorFactory ? editorFactory(window) : nullptr;
}

std::vector<std::string> RecordingPlatform::MessageTexts() const {
  std::vector<std::string> texts;
  for (const RecordedMessage& message : messages) texts.push_back(message.text);
  return texts;
}
