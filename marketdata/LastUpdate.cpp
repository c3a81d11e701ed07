/*
 * Writes and reads back the one-line time stamp of a data directory. Both directions work in UTC,
 * so the value survives a change of the machine's time zone.
 */
#include "marketdata/LastUpdate.h"

#include <unistd.h>

#include <filesystem>

#include "base/InputFile.h"
#include "base/SafeWrite.h"

namespace {

std::string PathIn(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / std::string(kLastUpdateFileName)).string();
}

}  // namespace

std::string LastUpdateText(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

bool RecordLastUpdate(const std::string& dataDir, std::string* error, std::time_t when) {
  // The text goes through ReplaceFile, and its failure detail is passed on only if the caller gave
  // a place for it.
  const std::optional<Problem> problem =
      ReplaceFile(PathIn(dataDir), LastUpdateText(when) + "\r\n", SyncPolicy::RenameOnly);
  if (problem && error != nullptr) *error = problem->detail;
  return !problem;
}

std::optional<std::time_t> LastUpdateOf(const std::string& dataDir) {
  const InputOpening opened = OpenRegularFile(PathIn(dataDir));
  if (opened.fd < 0) return std::nullopt;
  std::string text;
  const bool read = !ReadAtMost(opened.fd, 64, text);
  ::close(opened.fd);
  std::tm parts{};
  // strptime stops after "UTC" and ignores what follows, so the line ending does no harm; text
  // that does not match gives null.
  const char* end = read ? strptime(text.c_str(), "%Y-%m-%d %H:%M:%S UTC", &parts) : nullptr;
  if (end == nullptr) return std::nullopt;
  return timegm(&parts);
}
