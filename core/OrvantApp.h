#pragma once
// The application and the program's entry.
#include "platform/Application.h"

class OrvantApp : public TApplication {
 public:
  using TApplication::TApplication;
  void InitMainWindow() override;
};

// Start-up: loads the custom controls (telling when they are missing), creates the application
// "ORVANT 1.5" and runs it until the main window closes. Returns the exit status.
int WinMain(ProgramState& state, Platform& platform);
