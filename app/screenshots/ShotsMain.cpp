// orvant-screenshots DIR [NAME...]: renders the program's windows offscreen into DIR as PNG
// files; with names, only the shots of those names.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/screenshots/DemoTree.h"
#include "app/screenshots/Shots.h"
#include "base/Paths.h"
#include "base/ProgramLocale.h"
#include "base/ProgramState.h"
#include "core/TMainWindow.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace {

// One shot on a fresh program whose paths name the demonstration tree.
void RunShot(const RegisteredShot& shot, const DemoTree& demo, const QString& outDir) {
  EnterDirectory(demo.base);
  ProgramState state;
  QtPlatform platform;
  // The paths before the window, so that its status bar names them from the start.
  state.paths = PathsData{demo.data, demo.output, demo.nets};
  TMainWindow frame(state, platform, "ORVANT 1.5", TMainWindow::StartUp::Headless);
  QtMainWindow window(frame);
  const WidgetBinding binding(platform, frame, &window);
  window.move(0, 0);
  window.show();
  Settle();
  ShotContext context(platform, state, frame, window, demo, outDir);
  shot.function(context);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: orvant-screenshots DIR [NAME...]\n", stderr);
    for (const RegisteredShot& shot : RegisteredShots()) std::fprintf(stderr, "  %s\n", shot.name.c_str());
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  UseProgramLocale();

  // Every run starts from empty settings of its own: a dialog opens at its template's size.
  const QTemporaryDir settings;
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, settings.path());

  const QString outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  if (!QDir().mkpath(outDir)) {
    std::fprintf(stderr, "orvant-screenshots: cannot create %s\n", argv[1]);
    return 1;
  }
  const std::set<std::string> only(argv + 2, argv + argc);
  DemoTree demo;
  std::string error;
  if (!MakeDemoTree(ORVANT_MARKETS_DIR, demo, error)) {
    RemoveDemoTree(demo);
    std::fprintf(stderr, "orvant-screenshots: %s\n", error.c_str());
    return 1;
  }
  const std::string startDir = CurrentDirectory();
  for (const RegisteredShot& shot : RegisteredShots())
    if (only.empty() || only.count(shot.name) != 0) RunShot(shot, demo, outDir);
  EnterDirectory(startDir);
  RemoveDemoTree(demo);
  return ShotFailures() == 0 ? 0 : 1;
}
