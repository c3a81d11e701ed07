/*
 * Creates the main window before entering the event loop, and passes on status fields when they
 * change.
 */
#include "platform/Application.h"

#include "platform/Platform.h"

int TApplication::Run() {
  InitMainWindow();
  return platform_.Run(*this);
}

void TFrameWindow::SetStatus(std::vector<std::string> fields) {
  if (fields == status_) return;
  status_ = std::move(fields);
  if (statusObserver_) statusObserver_(status_);
}
