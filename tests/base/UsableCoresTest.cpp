// The thread pools are sized by the cores the process may run on: bound to fewer cores than the
// machine has (taskset, a cgroup's cpuset), it counts those.
#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "base/UsableCores.h"

namespace {

// Binds the calling thread to some of the CPUs it may run on for as long as it lives, then
// gives it back the mask it had.
class BoundTo {
 public:
  BoundTo(const cpu_set_t& allowed, int cpus) {
    CPU_ZERO(&mask_);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &mask_), ++taken;
    bound_ = ::sched_setaffinity(0, sizeof mask_, &mask_) == 0;
  }
  ~BoundTo() {
    if (bound_) ::sched_setaffinity(0, sizeof original_, &original_);
  }
  bool Bound() const { return bound_; }

 private:
  cpu_set_t mask_;
  cpu_set_t original_ = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(0, sizeof set, &set);
    return set;
  }();
  bool bound_ = false;
};

TEST(UsableCores, CountsTheCoresTheProcessIsBoundTo) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const int mayRunOn = CPU_COUNT(&allowed);
  EXPECT_EQ(UsableCores(), static_cast<unsigned>(mayRunOn));
  for (const int cpus : {1, 2}) {
    if (cpus > mayRunOn) continue;
    {
      const BoundTo bound(allowed, cpus);
      ASSERT_TRUE(bound.Bound()) << cpus;
      EXPECT_EQ(UsableCores(), static_cast<unsigned>(cpus));
    }
    EXPECT_EQ(UsableCores(), static_cast<unsigned>(mayRunOn)) << "the mask given back";
  }
}

}  // namespace
