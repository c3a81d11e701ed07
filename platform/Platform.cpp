/*
 * Gives the behaviour a backend inherits where it overrides nothing: questions come back declined,
 * long work runs straight through, and problems go out through the backend's own MessageBox.
 */
#include "platform/Platform.h"

#include "platform/EditWindow.h"

std::unique_ptr<FileEditorView> Platform::CreateFileEditor(TFileWindow&) { return nullptr; }

std::string ProblemBoxText(const Problem& problem) {
  std::string text = ProblemText(problem);
  // Without the first test, a problem that concerns no file could end in a bare line break.
  if (!problem.file.empty() && !TextNamesFile(problem)) text += "\n" + problem.file;
  return text;
}

void Platform::ShowProblem(TWindow* owner, const Problem& problem) {
  MessageBox(owner, ProblemBoxText(problem), kDefaultCaption, MessageForm::Refusal);
}

void Platform::RunWithProgress(TWindow*, std::string_view, const ProgressWork& work) {
  // True means "go on", so the work never sees a cancel; the share it reports is dropped.
  work([](double) { return true; });
}

void Platform::RunWithProgressText(TWindow*, std::string_view, const TextProgressWork& work) {
  work([](double, const std::string&) { return true; });
}

std::vector<std::string> Platform::ChooseFilesToOpen(TWindow*, std::string_view, std::string_view) { return {}; }
std::string Platform::ChooseFileToSave(TWindow*, std::string_view, std::string_view, std::string_view) { return {}; }
bool Platform::AskYesNo(TWindow*, std::string_view, std::string_view) { return false; }
// Here and in the two choices below, the caller's argument stays untouched; only the false result
// says nothing was chosen.
bool Platform::ConfirmImport(TWindow*, const ImportPreview&, std::string&) { return false; }
bool Platform::ChooseTraining(TWindow*, TrainingChoice&) { return false; }
bool Platform::ChooseUpdate(TWindow*, UpdateChoice&) { return false; }
void Platform::ShowTable(TWindow*, const TableView&) {}
