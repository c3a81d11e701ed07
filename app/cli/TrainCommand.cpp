#include <cstdio>

#include "app/cli/Commands.h"

// Not built yet.
int TrainCommand(const Args&) {
  std::fputs("orvant-cli: 'train' is not available in this build yet\n", stderr);
  return kExitUsage;
}
