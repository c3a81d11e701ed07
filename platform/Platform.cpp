#include "platform/Platform.h"

#include "platform/EditWindow.h"

std::unique_ptr<FileEditorView> Platform::CreateFileEditor(TFileWindow&) { return nullptr; }

std::string ProblemBoxText(const Problem& problem) {
  std::string text = ProblemText(problem);
  if (!problem.file.empty() && !TextNamesFile(problem)) text += "\n" + problem.file;
  return text;
}

void Platform::ShowProblem(TWindow* owner, const Problem& problem) {
  MessageBox(owner, ProblemBoxText(problem), kDefaultCaption, MessageForm::Refusal);
}

void Platform::RunWithProgress(TWindow*, std::string_view, const ProgressWork& work) {
  work([](double) { return true; });
}
