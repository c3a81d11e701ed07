#pragma once
// Work computed ahead on worker threads for a command that stays on its own thread. The workers
// only read what the command prepared and write their own slots of a batch; the calling thread
// takes the batches in order and alone changes the program state. The call returns when the
// last batch has been taken, so the command still blocks until it is done.
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Calls work(i) for every i below `count`, shared out among `threads` threads (the calling one
// among them when `threads` is 1).
template <class Work>
void ShareOut(std::size_t count, unsigned threads, const Work& work) {
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  if (threads <= 1 || count <= 1) return run();
  std::vector<std::jthread> workers;
  for (unsigned t = 0; t < threads && t < count; ++t) workers.emplace_back(run);
}

// compute(n) for the batches n = 0, 1, ... one batch ahead of take(n), which runs on the calling
// thread in order: while batch n is taken, batch n + 1 is computed.
template <class Compute, class Take>
void ComputeAhead(std::size_t batches, const Compute& compute, const Take& take) {
  if (batches == 0) return;
  compute(std::size_t{0});
  for (std::size_t n = 0; n < batches; ++n) {
    std::jthread ahead;
    if (n + 1 < batches) ahead = std::jthread([&compute, n] { compute(n + 1); });
    take(n);
  }
}
