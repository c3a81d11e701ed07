#include "app/cli/CommandOutput.h"

#include <cstdio>

#include "base/SafeWrite.h"

bool WriteCommandOutput(const std::string& path, const std::string& text, const std::string& shownAs) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  std::optional<Problem> problem = ReplaceFile(path, text, SyncPolicy::RenameOnly);
  if (!problem) return true;
  if (!shownAs.empty()) problem->file = shownAs;
  std::fprintf(stderr, "%s\n", ProblemText(*problem).c_str());
  return false;
}
