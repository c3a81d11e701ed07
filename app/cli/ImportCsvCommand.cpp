#include <cstdio>

#include "app/cli/Commands.h"

// Not built yet.
int ImportCsvCommand(const Args&) {
  std::fputs("orvant-cli: 'import-csv' is not available in this build yet\n", stderr);
  return kExitUsage;
}
