// The desktop program. It reads no arguments.
#include <QApplication>
#include <QDir>
#include <clocale>

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/OrvantApp.h"
#include "core/TMainWindow.h"
#include "desktop/ChartWindow.h"
#include "desktop/Workspace.h"
#include "platform/qt/QtPlatform.h"

namespace {

// A configured directory as the chart's reader takes it: relative to the current directory.
std::string Directory(const std::string& path) {
  return QDir::current().absoluteFilePath(QString::fromStdString(path.empty() ? "." : path)).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt is handed the program's name alone: the program takes no options, Qt's included.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication application(qtArgc, argv);
  // QApplication takes the user's locale; the program's files and numbers are the same for
  // every user.
  std::setlocale(LC_NUMERIC, "C");
  QtPlatform platform;
  Workspace::InstallInto(platform);
  ProgramState state;
  return WinMain(state, platform, [](TMainWindow& window) {
    window.SetCommandHandler(CM_CHART, [&window] {
      const PathsData& paths = window.State().paths;
      ChartWindow::Open(Directory(paths.dataDir), Directory(paths.netsDir));
    });
  });
}
