#include "platform/Platform.h"

#include "platform/EditWindow.h"

std::unique_ptr<FileEditorView> Platform::CreateFileEditor(TFileWindow&) { return nullptr; }

void Platform::RunWithProgress(TWindow*, std::string_view, const ProgressWork& work) {
  work([](double) { return true; });
}
