#pragma once
// The temporary files of the writes in progress, so that a termination signal can remove them
// before the program ends: a signal must never leave a temporary behind, in any directory, from
// any thread.
//
// A writer holds a LiveTemporary from just before its temporary is created until the temporary
// is renamed over the old file or removed. While the temporary is being created the writer's
// thread holds the termination signals back, so that the temporary is known by name before a
// signal can be taken in that thread; a signal taken in another thread waits for the creation to
// end.
#include <string>

class LiveTemporary {
 public:
  // `dir` is the descriptor of the directory the temporary is made in; it stays open as long as
  // this object lives.
  explicit LiveTemporary(int dir);
  ~LiveTemporary();
  LiveTemporary(const LiveTemporary&) = delete;
  LiveTemporary& operator=(const LiveTemporary&) = delete;

  // The temporary `name` was created (empty: the creation failed); the signals are taken again.
  void Created(const std::string& name);

 private:
  int dir_;
  int slot_ = -1;
  bool signalsHeld_ = false;
};

// Removes every temporary of a write in progress and marks the program as ending, so that no
// writer creates another: the first step of ending on a termination signal. Safe inside a signal
// handler. Waits (at most two seconds) for temporaries being created in other threads.
void RemoveLiveTemporaries();
