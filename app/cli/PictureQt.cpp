#include "app/cli/PictureQt.h"

#include "base/ProgramLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string& CommandName() {
  static std::string name;
  return name;
}

// Qt's notes about its environment (no runtime directory and the like) are no concern of a
// picture; its errors still reach standard error.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "orvant-cli %s: %s\n", CommandName().c_str(), message.toLocal8Bit().constData());
}

}  // namespace

std::unique_ptr<QGuiApplication> StartPaintingQt(const char* command) {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  CommandName() = command;
  qInstallMessageHandler(QtMessages);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "orvant-cli";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  UseProgramLocale();  // Qt took the user's locale
  return app;
}
