/*
 * Runs the application between loading and freeing the custom controls; a failed load is reported
 * but does not stop the start.
 */
#include "core/OrvantApp.h"

#include <memory>

#include "core/TMainWindow.h"
#include "platform/Platform.h"

void OrvantApp::InitMainWindow() { SetMainWindow(std::make_unique<TMainWindow>(State(), GetPlatform(), Name())); }

int WinMain(ProgramState& state, Platform& platform) {
  const bool loaded = platform.LoadCustomControls();
  if (!loaded)
    platform.MessageBox(nullptr, "Unable to load Borland Controls", "System Error", MessageForm::SystemError);
  int status = 0;
  {
    // The inner scope destroys the application before the controls are freed.
    OrvantApp application("ORVANT 1.5", state, platform);
    status = application.Run();
  }
  if (loaded) platform.FreeCustomControls();
  return status;
}
