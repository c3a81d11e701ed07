/*
 * Handles termination signals as bytes read from a descriptor in the Qt event loop, through a
 * notifier owned by the application object.
 */
#include "platform/qt/QtTerminationSignals.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "base/TerminationSignals.h"
#include "platform/EditWindow.h"

void EndOnTerminationSignalsKeepingEditorTexts() {
  IgnoreWriteSignals();
  const int fd = TerminationSignalsToDescriptor();
  if (fd < 0) return;  // the signals then end the program as they end orvant-cli
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [fd] {
    unsigned char signal = 0;
    if (::read(fd, &signal, 1) != 1) return;
    // The texts are kept first, because the next call ends the program.
    TFileWindow::KeepUnsavedTexts();
    EndByTerminationSignal(signal);
  });
}
