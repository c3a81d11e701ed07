#pragma once
// A small random generator (splitmix64) whose sequence is fixed by its seed on every machine and
// in every build: for the made-up sample markets and for training, which must repeat exactly.
#include <cstdint>

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1), 53 random bits.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform in [0, n), for n > 0.
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  // Mean 0, variance 1, tails cut at 6: a sum of twelve uniforms needs no library function
  // whose last bit could differ between machines.
  double Normal() {
    double sum = 0;
    for (int i = 0; i < 12; ++i) sum += Uniform();
    return sum - 6.0;
  }

 private:
  std::uint64_t state_;
};
