#include "base/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

// The CPUs of the calling thread's affinity mask, 0 when it cannot be read. The mask is made as
// large as the kernel's: a fixed cpu_set_t is refused on machines of more than 1,024 CPUs.
unsigned AffinityCount() {
  for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) return 0;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const bool read = ::sched_getaffinity(0, size, set) == 0;
    const int count = read ? CPU_COUNT_S(size, set) : 0;
    const bool tooSmall = !read && errno == EINVAL;
    CPU_FREE(set);
    if (!tooSmall) return static_cast<unsigned>(std::max(count, 0));
  }
  return 0;
}

}  // namespace

unsigned UsableCores() {
  if (const unsigned count = AffinityCount(); count > 0) return count;
  return std::max(1u, std::thread::hardware_concurrency());
}
