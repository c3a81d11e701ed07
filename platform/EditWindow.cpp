#include "platform/EditWindow.h"

#include <unistd.h>

#include <set>
#include <utility>

#include "base/FileLock.h"
#include "base/Paths.h"
#include "base/SafeWrite.h"
#include "platform/Platform.h"

namespace {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every editor window that exists, for the recovery of their texts.
std::set<TFileWindow*>& EditorWindows() {
  static std::set<TFileWindow*> windows;
  return windows;
}

constexpr char kUntitledRecovery[] = "untitled";

// Whether the file at `path` now holds other bytes than `known`; a file that cannot be read is
// taken as unchanged (the save then says what is wrong with it).
bool ChangedOnDisk(const std::string& path, const std::string& known) {
  std::string text;
  TextFileFormat format;
  if (LoadTextFile(path, text, format)) return false;
  return format.savedBytes != known;
}

}  // namespace

TFileWindow::TFileWindow(TWindow* parent, std::string title, std::string fileName, std::function<void()> closed)
    : TFrameWindow(parent, std::move(title)), fileName_(std::move(fileName)), closed_(std::move(closed)) {
  EditorWindows().insert(this);
}

TFileWindow::~TFileWindow() { EditorWindows().erase(this); }

std::string TFileWindow::RecoveryName(const std::string& path) { return path + ".recovered"; }

void TFileWindow::KeepUnsavedTexts() {
  for (TFileWindow* window : EditorWindows()) window->KeepUnsavedText();
}

void TFileWindow::KeepUnsavedText() {
  if (!view_ || !view_->IsModified()) return;
  const std::string path = RecoveryName(fileName_.empty() ? CurrentDirectory() + "/" + kUntitledRecovery : fileName_);
  std::string bytes;
  // In the file's own form (line ends, encoding), so that it can stand in for the file.
  if (EncodeText(view_->GetText(), format_, bytes)) bytes = view_->GetText();
  ReplaceFile(path, bytes, SyncPolicy::Synced);
}

// A text kept from an ended session is offered once: taken, it becomes the changed text, which
// Save writes to the file; declined, it is removed.
void TFileWindow::OfferRecovered(const std::string& path) {
  const std::string recovery = RecoveryName(path);
  std::string text;
  TextFileFormat format;
  if (LoadTextFile(recovery, text, format)) return;
  if (view_->AskOpenRecovered(BaseName(path))) {
    view_->SetText(text);
    view_->SetModified(true);
  } else {
    ::unlink(recovery.c_str());
  }
}

std::string TFileWindow::Caption() const {
  return Title() + " - " + (fileName_.empty() ? std::string("(Untitled)") : BaseName(fileName_));
}

bool TFileWindow::Create() {
  SetupWindow();
  view_ = GetPlatform().CreateFileEditor(*this);
  if (!view_) return false;
  std::string path;
  // The name is taken out so that a failed load leaves the window untitled; Load puts it back on
  // success.
  path.swap(fileName_);
  if (path.empty() || !Load(path)) {
    view_->SetText("");
    view_->SetCaption(Caption());
  }
  view_->Show();
  return true;
}

bool TFileWindow::CloseWindow() {
  if (!CanClose()) return false;
  if (view_) view_->Destroy();
  view_.reset();
  // Must come last: the handler may destroy this object, and only a constant is returned
  // afterwards.
  Closed();
  return true;
}

// Unlike CloseWindow, this neither asks about unsaved changes nor calls Destroy on the view.
void TFileWindow::WindowDestroyed() {
  view_.reset();
  Closed();
}

// The handler may destroy this object: it is taken out first, and nothing of the object is
// touched after it.
void TFileWindow::Closed() {
  const std::function<void()> closed = std::exchange(closed_, nullptr);
  if (closed) closed();
}

void TFileWindow::Command(int id) {
  switch (id) {
    case CM_FILENEW:
      CmFileNew();
      break;
    case CM_FILEOPEN:
      CmFileOpen();
      break;
    case CM_FILESAVE:
      CmFileSave();
      break;
    case CM_FILESAVEAS:
      CmFileSaveAs();
      break;
    case CM_EDITCUT:
    case CM_EDITCOPY:
    case CM_EDITPASTE:
    case CM_EDITDELETE:
    case CM_EDITCLEAR:
    case CM_EDITUNDO:
    case CM_EDITFIND:
    case CM_EDITREPLACE:
    case CM_EDITFINDNEXT:
      if (view_) view_->EditCommand(id);
      break;
    default:
      break;
  }
}

bool TFileWindow::CanClose() {
  if (!view_ || !view_->IsModified()) return true;
  switch (view_->AskSaveChanges(fileName_.empty() ? "(Untitled)" : BaseName(fileName_))) {
    case FileEditorView::Answer::Save:
      // A failed or cancelled save counts as a refusal, so the caller does not go on to discard
      // the text.
      return CmFileSave();
    case FileEditorView::Answer::Discard:
      return true;
    case FileEditorView::Answer::Cancel:
      return false;
  }
  return false;
}

void TFileWindow::CmFileNew() {
  if (!view_ || !CanClose()) return;
  // Without this reset, the next save would encode the new text with the format of the previous
  // file.
  format_ = TextFileFormat{};
  SetFileName("");
  view_->SetText("");
}

void TFileWindow::CmFileOpen() {
  if (!view_ || !CanClose()) return;
  // The dialog starts where the program stands now.
  const std::optional<std::string> path = view_->AskOpenFileName(CurrentDirectory());
  if (path && !path->empty()) Load(*path);
}

bool TFileWindow::CmFileSave() {
  if (!view_) return false;
  if (fileName_.empty()) return CmFileSaveAs();
  return SaveTo(fileName_);
}

bool TFileWindow::CmFileSaveAs() {
  if (!view_) return false;
  const std::optional<std::string> path = view_->AskSaveFileName(CurrentDirectory(), BaseName(fileName_));
  if (!path || path->empty()) return false;
  return SaveTo(*path);
}

// A file that cannot be taken is refused whole; the text on screen stays as it was.
bool TFileWindow::Load(const std::string& path) {
  std::string text;
  TextFileFormat format;
  if (const std::optional<Problem> problem = LoadTextFile(path, text, format)) {
    view_->ShowMessage("Could not open file " + path + ": " + problem->detail + ".");
    return false;
  }
  format_ = std::move(format);
  SetFileName(path);
  view_->SetText(text);
  OfferRecovered(path);
  return true;
}

bool TFileWindow::SaveTo(const std::string& path) {
  const std::string text = view_->GetText();
  std::string bytes;
  // The save waits for a daily entry at work on the file, and then writes the editor's text as it
  // is: the editor's copy is what the user asked to save.
  WriterLock lock;
  if (lock.Acquire(path) == LockOutcome::Busy) {
    view_->ShowMessage(BeingChangedMessage(path));
    return false;
  }
  // Another program may have replaced the file since the editor read it (an import, an added
  // bar): saving over it would lose that program's work unless the user says so.
  if (path == fileName_ && ChangedOnDisk(path, format_.savedBytes) && !view_->AskSaveOverChanged(BaseName(path)))
    return false;
  std::optional<Problem> problem = EncodeText(text, format_, bytes);
  if (!problem) problem = ReplaceFile(path, bytes, SyncPolicy::Synced);
  if (problem) {
    view_->ShowMessage("Could not save file " + path + ": " + problem->detail + ".");
    return false;
  }
  format_.savedText = text;
  format_.savedBytes = std::move(bytes);
  SetFileName(path);
  view_->SetModified(false);
  ::unlink(RecoveryName(path).c_str());  // what it kept is saved now
  return true;
}

void TFileWindow::SetFileName(std::string fileName) {
  fileName_ = std::move(fileName);
  view_->SetCaption(Caption());
}
