#include "app/cli/CommandOutput.h"

#include <cstdio>

#include "base/CNumbers.h"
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

bool ParsePictureSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](const std::string& digits, int& value) {
    if (digits.empty() || digits.size() > 4) return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    value = static_cast<int>(ParseLong(digits.c_str()));
    return value >= 16 && value <= 8192;
  };
  return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}
