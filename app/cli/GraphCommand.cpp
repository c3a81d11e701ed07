#include <cstdio>

#include "app/cli/Commands.h"

// Not built yet.
int GraphCommand(const Args&) {
  std::fputs("orvant-cli: 'graph' is not available in this build yet\n", stderr);
  return kExitUsage;
}
