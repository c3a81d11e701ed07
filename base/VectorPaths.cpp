/*
 * The answer is kept in a static set at the first call, so changing the environment variable later
 * has no effect; other processors get false.
 */
#include "base/VectorPaths.h"

#include <cstdlib>
#include <cstring>

namespace {

bool HeldToBaseline() {
  const char* simd = std::getenv("ORVANT_SIMD");
  return simd != nullptr && std::strcmp(simd, "baseline") == 0;
}

}  // namespace

bool WideVectors() {
#if defined(__x86_64__)
  static const bool wide = !HeldToBaseline() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("lzcnt");
  return wide;
#else
  return false;
#endif
}
