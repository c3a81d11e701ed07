#include "platform/EditWindow.h"

#include "platform/Platform.h"

TFileWindow::TFileWindow(TWindow* parent, std::string title, std::string fileName)
    : TWindow(parent, std::move(title)), fileName_(std::move(fileName)) {}

TFileWindow::~TFileWindow() = default;

void TFileWindow::Create() {
  SetupWindow();
  view_ = GetPlatform().CreateFileEditor(*this);
  if (view_) view_->Show();
}

void TFileWindow::CloseWindow() {
  if (view_) view_->Close();
}
