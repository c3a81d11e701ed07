#pragma once
// What every harness shares: a scratch directory of its own for the files it makes, file
// helpers, and the check that stops the run when an invariant does not hold (libFuzzer then
// keeps the input that broke it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// A fresh directory made once per process (in /dev/shm when there is one, for speed), removed
// at the end of a run that found nothing.
const std::string& ScratchDir();
std::string InScratch(const std::string& name);

void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

// The text a DOS text reader sees of `bytes`: carriage returns dropped, a Ctrl-Z ends it.
std::string DosText(std::string_view bytes);

[[noreturn]] void Fail(const char* file, int line, const char* what, const std::string& detail);

}  // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                    \
  do {                                                              \
    if (!(cond)) ::fuzz::Fail(__FILE__, __LINE__, #cond, (detail)); \
  } while (0)
