/*
 * Counts the CPUs of the affinity mask, or else the hardware's count, at least 1.
 */
#include "base/WorkAhead.h"

#include <sched.h>

#include <algorithm>

unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}
