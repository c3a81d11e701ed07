/*
 * Sets what a termination signal does: one handler ends the program at once, the other sends the
 * signal's number through a pipe. Both can finish in EndByTerminationSignal, which restores the
 * default action and raises the signal again. The pipe's write end must be in g_notify before the
 * second handler is installed.
 */
#include "base/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "base/LiveTemporaries.h"

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_notify = -1;  // the write end of the desktop's pipe
std::atomic<bool> g_notified{false};

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // One termination at a time: a second signal waits until the first has ended the program.
  for (const int signal : kTerminationSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kTerminationSignals) ::sigaction(signal, &action, nullptr);
}

void EndNow(int signal) { EndByTerminationSignal(signal); }

void Notify(int signal) {
  // exchange returns the old value: false for the first signal, which goes on to the pipe, true
  // for a later one.
  if (g_notified.exchange(true)) EndByTerminationSignal(signal);
  // write may change errno under the code that the signal interrupted.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  if (::write(g_notify, &byte, 1) != 1) EndByTerminationSignal(signal);
  errno = saved;
}

}  // namespace

void IgnoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void EndOnTerminationSignals() { Install(EndNow); }

int TerminationSignalsToDescriptor() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    EndOnTerminationSignals();
    return -1;
  }
  g_notify = ends[1];
  Install(Notify);
  return ends[0];
}

void EndByTerminationSignal(int signal) {
  RemoveLiveTemporaries();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // The signal is blocked while its handler runs; without this, raise would only leave it pending.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the default action of the signal ends the program
}
