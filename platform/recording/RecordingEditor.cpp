/*
 * Replaces the editor on screen by one that writes each question, message and command to a shared
 * log and takes its answers from queues there. RecordingEditors is that log; it installs a factory
 * in the platform, so that editors made through it report here.
 */
#include "platform/recording/RecordingEditor.h"

#include <memory>

namespace {

// Answers are used up oldest first; an empty queue gives `otherwise`, which for the questions
// below is a refusal, a cancel or no name.
template <class T>
T TakeFront(std::deque<T>& queue, T otherwise) {
  if (queue.empty()) return otherwise;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}

}  // namespace

// The newest editor becomes the open one. It keeps a reference to the log, which must therefore
// outlive it.
RecordingEditor::RecordingEditor(TFileWindow& window, RecordingEditors& log) : window_(window), log_(log) {
  ++log_.created;
  log_.open_ = this;
}

RecordingEditor::~RecordingEditor() {
  // An older editor that closes must not clear the entry of a newer one.
  if (log_.open_ == this) log_.open_ = nullptr;
}

void RecordingEditor::Type(const std::string& typed) {
  text += typed;
  modified = true;
}

// Unlike Type, this leaves the text unmodified.
void RecordingEditor::SetText(const std::string& newText) {
  text = newText;
  modified = false;
}

std::optional<std::string> RecordingEditor::AskOpenFileName(const std::string& directory) {
  log_.dialogDirectories.push_back(directory);
  return TakeFront(log_.openNames, std::optional<std::string>{});
}

std::optional<std::string> RecordingEditor::AskSaveFileName(const std::string& directory,
                                                            const std::string& suggestedName) {
  log_.dialogDirectories.push_back(directory);
  log_.suggestedNames.push_back(suggestedName);
  return TakeFront(log_.saveNames, std::optional<std::string>{});
}

FileEditorView::Answer RecordingEditor::AskSaveChanges(const std::string& name) {
  log_.questions.push_back(name);
  return TakeFront(log_.saveChangesAnswers, Answer::Cancel);
}

bool RecordingEditor::AskOpenRecovered(const std::string& name) {
  log_.recoveredQuestions.push_back(name);
  return TakeFront(log_.recoveredAnswers, false);
}

bool RecordingEditor::AskSaveOverChanged(const std::string& name) {
  log_.saveOverQuestions.push_back(name);
  return TakeFront(log_.saveOverAnswers, false);
}

void RecordingEditor::ShowMessage(const std::string& message) { log_.messages.push_back(message); }

void RecordingEditor::EditCommand(int id) { log_.editCommands.push_back(id); }

RecordingEditors::RecordingEditors(RecordingPlatform& platform) : platform_(platform) {
  platform_.editorFactory = [this](TFileWindow& window) -> std::unique_ptr<FileEditorView> {
    return std::make_unique<RecordingEditor>(window, *this);
  };
}

// The factory holds a pointer to this object, so it is removed along with it.
RecordingEditors::~RecordingEditors() { platform_.editorFactory = nullptr; }
