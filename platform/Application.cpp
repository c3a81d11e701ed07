#include "platform/Application.h"

#include "platform/Platform.h"

int TApplication::Run() {
  InitMainWindow();
  return platform_.Run(*this);
}
