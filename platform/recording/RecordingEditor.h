#pragma once
// Editor windows for tests: the text is a string the test types into, the file dialogs and the
// question about unsaved changes take the answers the test queued, and everything the editor
// showed or asked is recorded.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/EditWindow.h"
#include "platform/recording/RecordingPlatform.h"

class RecordingEditors;

class RecordingEditor : public FileEditorView {
 public:
  RecordingEditor(TFileWindow& window, RecordingEditors& log);
  ~RecordingEditor() override;

  // --- The user's side. ---
  // Types `text` at the end of the text.
  void Type(const std::string& text);
  // Chooses a menu item.
  void Choose(int id) { window_.Command(id); }
  // Closes the window through its system menu; false when the closing was cancelled.
  bool CloseThroughSystemMenu() { return window_.CloseWindow(); }
  TFileWindow& Window() const { return window_; }

  // --- FileEditorView ---
  void Show() override { shown = true; }
  void SetCaption(const std::string& text) override { caption = text; }
  std::string GetText() const override { return text; }
  void SetText(const std::string& newText) override;
  bool IsModified() const override { return modified; }
  void SetModified(bool value) override { modified = value; }
  std::optional<std::string> AskOpenFileName(const std::string& directory) override;
  std::optional<std::string> AskSaveFileName(const std::string& directory, const std::string& suggestedName) override;
  Answer AskSaveChanges(const std::string& name) override;
  bool AskOpenRecovered(const std::string& name) override;
  bool AskSaveOverChanged(const std::string& name) override;
  void ShowMessage(const std::string& message) override;
  void EditCommand(int id) override;
  void Destroy() override { destroyed = true; }

  std::string caption;
  std::string text;
  bool modified = false;
  bool shown = false;
  bool destroyed = false;

 private:
  TFileWindow& window_;
  RecordingEditors& log_;
};

// Installs recording editors into a platform for as long as it lives; holds the answers the
// test queued for them and records what they showed and asked.
class RecordingEditors {
 public:
  explicit RecordingEditors(RecordingPlatform& platform);
  ~RecordingEditors();
  RecordingEditors(const RecordingEditors&) = delete;
  RecordingEditors& operator=(const RecordingEditors&) = delete;

  // The editor whose window is open, or null.
  RecordingEditor* Open() const { return open_; }

  // Answers for the next dialogs and questions; an empty queue answers Cancel.
  std::deque<std::optional<std::string>> openNames;
  std::deque<std::optional<std::string>> saveNames;
  std::deque<FileEditorView::Answer> saveChangesAnswers;
  std::deque<bool> recoveredAnswers;  // an empty queue answers No
  std::deque<bool> saveOverAnswers;   // an empty queue answers No

  int created = 0;
  std::vector<std::string> messages;
  std::vector<std::string> questions;           // the names asked about
  std::vector<std::string> recoveredQuestions;  // the names whose recovered text was offered
  std::vector<std::string> saveOverQuestions;   // the names changed on disk that Save asked about
  std::vector<std::string> dialogDirectories;   // where each file dialog started
  std::vector<std::string> suggestedNames;      // the names the save dialogs offered
  std::vector<int> editCommands;

 private:
  friend class RecordingEditor;
  RecordingPlatform& platform_;
  RecordingEditor* open_ = nullptr;
};
