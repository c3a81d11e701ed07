// The main of every Qt test program: GoogleTest over one QApplication, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <clocale>
#include <cstdio>

#include "base/ProgramLocale.h"
#include "tests/support/TestSupport.h"

namespace {
// The offscreen platform cannot tell a window manager about fixed sizes, and says so for every
// dialog: noise, not news.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does to register each one) needs no application.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Run by hand, a test still needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  QApplication application(argc, argv);
  // As in the program: QApplication takes the user's locale, the C library must not.
  UseProgramLocale();
  // The program keeps the main window's place in the user's settings: each test program starts
  // with settings of its own, empty, and leaves the user's alone.
  const test::TempDir settings;
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(settings.path()));
  return RUN_ALL_TESTS();
}
