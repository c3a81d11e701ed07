#pragma once
// The application and the program's entry.
#include <functional>

#include "platform/Application.h"

class TMainWindow;

// What the front end adds to the main window once it exists: the handlers of the commands whose
// views live above this layer (TMainWindow::SetCommandHandler).
using MainWindowSetup = std::function<void(TMainWindow& window)>;

class OrvantApp : public TApplication {
 public:
  OrvantApp(std::string name, ProgramState& state, Platform& platform, MainWindowSetup setup = {})
      : TApplication(std::move(name), state, platform), setup_(std::move(setup)) {}
  void InitMainWindow() override;

 private:
  MainWindowSetup setup_;
};

// Start-up: loads the custom controls (telling when they are missing), creates the application
// "ORVANT 1.5" and runs it until the main window closes. Returns the exit status.
int WinMain(ProgramState& state, Platform& platform, MainWindowSetup setup = {});
