#include "app/cli/CommandOutput.h"

#include <cstdio>

#include "base/SafeWrite.h"

bool WriteCommandOutput(const std::string& path, const std::string& text, const std::string& shownAs) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  std::string error;
  if (ReplaceFile(path, text, SyncPolicy::RenameOnly, &error)) return true;
  std::fprintf(stderr, "Could not write %s: %s.\n", (shownAs.empty() ? path : shownAs).c_str(), error.c_str());
  return false;
}
