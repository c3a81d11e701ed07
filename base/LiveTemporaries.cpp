/*
 * Keeps a fixed table of temporaries being written, which a signal handler can read without locks
 * or allocation. A LiveTemporary claims a slot as kCreating, Created turns it to kLive once the
 * name is stored, and the destructor frees it. RemoveLiveTemporaries sets g_ending before it scans
 * the slots, while writers claim a slot before they read g_ending, so at least one side notices
 * the other.
 */
#include "base/LiveTemporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>

namespace {

enum SlotState : int { kFree, kCreating, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  int dir = -1;
  char name[64] = {};
};

// More writes at once than this go unregistered: the program never has that many.
constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> g_slots;
std::atomic<bool> g_ending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the registry is read inside a signal handler");

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// The program is ending on a signal taken in another thread, which ends the whole program in a
// moment: this thread waits for it and writes nothing more.
[[noreturn]] void WaitForTheEnd() {
  for (;;) ::pause();
}

}  // namespace

LiveTemporary::LiveTemporary(int dir) : dir_(dir) {
  const sigset_t set = TerminationSignals();
  signalsHeld_ = ::pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
  for (std::size_t i = 0; i < kSlots; ++i) {
    // Reset each round, since a failed exchange overwrites expected with the state it found.
    int expected = kFree;
    if (g_slots[i].state.compare_exchange_strong(expected, kCreating)) {
      g_slots[i].dir = dir;
      slot_ = static_cast<int>(i);
      break;
    }
  }
  if (g_ending.load()) {
    // Freed first, or RemoveLiveTemporaries would wait for a creation that never comes.
    if (slot_ >= 0) g_slots[static_cast<std::size_t>(slot_)].state.store(kFree);
    WaitForTheEnd();
  }
}

void LiveTemporary::Created(const std::string& name) {
  if (slot_ >= 0) {
    Slot& slot = g_slots[static_cast<std::size_t>(slot_)];
    if (!name.empty() && name.size() < sizeof slot.name) {
      std::memcpy(slot.name, name.c_str(), name.size() + 1);
      // Stored after the name, so whoever sees kLive reads a complete name.
      slot.state.store(kLive);
    } else {
      slot.state.store(kFree);
      slot_ = -1;
    }
  }
  if (g_ending.load()) {
    // The scan may have passed this slot already, or there is no slot, so the writer removes its
    // own file.
    if (!name.empty()) ::unlinkat(dir_, name.c_str(), 0);
    WaitForTheEnd();
  }
  if (signalsHeld_) {
    const sigset_t set = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    signalsHeld_ = false;
  }
}

LiveTemporary::~LiveTemporary() {
  if (slot_ >= 0) g_slots[static_cast<std::size_t>(slot_)].state.store(kFree);
  // Still true only if Created did not get to unblock them.
  if (signalsHeld_) {
    const sigset_t set = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
}

void RemoveLiveTemporaries() {
  g_ending.store(true);
  const timespec pause{0, 1000000};  // 1 ms
  for (Slot& slot : g_slots) {
    for (int waited = 0; slot.state.load() == kCreating && waited < 2000; ++waited) ::nanosleep(&pause, nullptr);
    if (slot.state.load() == kLive) ::unlinkat(slot.dir, slot.name, 0);
  }
}
