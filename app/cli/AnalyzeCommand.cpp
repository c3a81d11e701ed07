#include <cstdio>

#include "app/cli/Commands.h"

// Not built yet.
int AnalyzeCommand(const Args&) {
  std::fputs("orvant-cli: 'analyze' is not available in this build yet\n", stderr);
  return kExitUsage;
}
