#include <cstdio>

#include "app/cli/Commands.h"

// Not built yet.
int AddBarCommand(const Args&) {
  std::fputs("orvant-cli: 'add-bar' is not available in this build yet\n", stderr);
  return kExitUsage;
}
