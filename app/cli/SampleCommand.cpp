#include <cstdio>

#include "app/cli/Commands.h"

// Not built yet.
int SampleCommand(const Args&) {
  std::fputs("orvant-cli: 'sample' is not available in this build yet\n", stderr);
  return kExitUsage;
}
