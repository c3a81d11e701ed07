/*
 * Runs the program from loading the custom controls to freeing them, and gives the application its
 * main window.
 */
#include "core/OrvantApp.h"

#include <memory>

#include "core/TMainWindow.h"
#include "platform/Platform.h"

void OrvantApp::InitMainWindow() {
  auto window = std::make_unique<TMainWindow>(State(), GetPlatform(), Name());
  // The setup must run before the move below, which leaves `window` null.
  if (setup_) setup_(*window);
  SetMainWindow(std::move(window));
}

int WinMain(ProgramState& state, Platform& platform, MainWindowSetup setup) {
  const bool loaded = platform.LoadCustomControls();
  if (!loaded)
    platform.MessageBox(nullptr, "Unable to load Borland Controls", "System Error", MessageForm::SystemError);
  int status = 0;
  {
    // The inner block destroys the application before the custom controls are freed.
    OrvantApp application("ORVANT 1.5", state, platform, std::move(setup));
    status = application.Run();
  }
  if (loaded) platform.FreeCustomControls();
  return status;
}
