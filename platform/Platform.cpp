#include "platform/Platform.h"

#include "platform/EditWindow.h"

std::unique_ptr<FileEditorView> Platform::CreateFileEditor(TFileWindow&) { return nullptr; }
