// The desktop program. It reads no arguments.
#include <QApplication>

#include "base/ProgramLocale.h"
#include "base/ProgramState.h"
#include "core/OrvantApp.h"
#include "core/TMainWindow.h"
#include "desktop/ChartWindow.h"
#include "desktop/Workspace.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtTerminationSignals.h"

int main(int argc, char** argv) {
  // Qt is handed the program's name alone: the program takes no options, Qt's included.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication application(qtArgc, argv);
  // QApplication takes the user's locale; the program's files and numbers are the same for
  // every user.
  UseProgramLocale();
  EndOnTerminationSignalsKeepingEditorTexts();
  QtPlatform platform;
  Workspace::InstallInto(platform);
  ProgramState state;
  return WinMain(state, platform, &ChartWindow::InstallCommand);
}
