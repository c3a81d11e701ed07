/*
 * Writes a command's result either to a file or, for the path "-", to standard output, through one
 * sequence of Open, Write and Commit. A failure is remembered in failed_, so later calls do
 * nothing and a file is not committed. It also reads picture sizes.
 */
#include "app/cli/CommandOutput.h"

#include <cstdio>

#include "base/CNumbers.h"
#include "base/SafeWrite.h"

// Returns true when there was no problem. File problems are reported here, under the shown name if
// one was given.
bool CommandOutputWriter::Told(std::optional<Problem> problem) {
  if (!problem) return true;
  failed_ = true;
  if (!shownAs_.empty()) problem->file = shownAs_;
  std::fprintf(stderr, "%s\n", ProblemText(*problem).c_str());
  return false;
}

bool CommandOutputWriter::Open(const std::string& path, const std::string& shownAs) {
  toStandardOutput_ = path == "-";
  failed_ = false;
  shownAs_ = shownAs;
  return toStandardOutput_ || Told(file_.Open(path, SyncPolicy::RenameOnly));
}

bool CommandOutputWriter::Write(std::string_view piece) {
  if (failed_) return false;
  if (!toStandardOutput_) return Told(file_.Write(piece));
  // The error stays on the stream, for the program's last word on standard output.
  failed_ = std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size();
  return !failed_;
}

bool CommandOutputWriter::Commit() {
  if (failed_) return false;
  if (!toStandardOutput_) return Told(file_.Commit());
  failed_ = std::fflush(stdout) != 0;
  return !failed_;
}

bool WriteCommandOutput(const std::string& path, std::string_view text, const std::string& shownAs) {
  CommandOutputWriter output;
  return output.Open(path, shownAs) && output.Write(text) && output.Commit();
}

bool ParsePictureSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](const std::string& digits, int& value) {
    // At most four digits, so the number cannot overflow. In "12x34x5" the second part is "34x5"
    // and is refused.
    if (digits.empty() || digits.size() > 4) return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    value = static_cast<int>(ParseLong(digits.c_str()));
    return value >= 16 && value <= 8192;
  };
  // A refused size may already have changed width or height, so use them only on true.
  return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}
