#include "base/VectorPaths.h"

#include <cstdlib>
#include <cstring>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

#if defined(__x86_64__)
// LZCNT is told by CPUID's extended leaf (ECX bit 5, "ABM"): not every compiler's
// __builtin_cpu_supports knows the feature by that name.
bool HasLeadingZeroCount() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
}
#endif

bool HeldToBaseline() {
  const char* simd = std::getenv("ORVANT_SIMD");
  return simd != nullptr && std::strcmp(simd, "baseline") == 0;
}

}  // namespace

bool WideVectors() {
#if defined(__x86_64__)
  static const bool wide = !HeldToBaseline() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                           __builtin_cpu_supports("bmi") && HasLeadingZeroCount();
  return wide;
#else
  return false;
#endif
}
