#pragma once
// Whether the wider vector paths (AVX2) may run: the processor has them, and the environment
// does not hold the program to the x86-64 baseline (ORVANT_SIMD=baseline, which the tests use so
// that both paths are covered on any machine). Decided once per process.
bool WideVectors();
