#include "base/Paths.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "base/DosTextReader.h"
#include "base/Records.h"
#include "base/SafeWrite.h"

bool EnterDirectory(const std::string& path) {
  if (path.empty()) return false;
  return ::chdir(path.c_str()) == 0;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX + 1);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  return buffer.data();
}

std::string DirectoryOf(const std::string& base, const std::string& path) {
  if (path.empty()) return base.empty() ? "." : base;
  if (path[0] == '/' || base.empty()) return path;
  return base + "/" + path;
}

namespace {
std::string Trimmed(std::string_view line) {
  const char* blanks = " \t\n\r\f\v";
  const auto first = line.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(blanks);
  return std::string(line.substr(first, last - first + 1));
}

// The longest line that can hold a path the system would open (PATH_MAX).
constexpr std::size_t kLongestPathLine = PATH_MAX;

bool EndsLine(const DosTextReader& reader) {
  const std::string_view raw = reader.LastReadRaw();
  return reader.Eof() || (!raw.empty() && raw.back() == '\n');
}

// One line of the paths file; `tooLong` when it is longer than any path, and then its rest is
// passed over without being held.
std::string ReadPathLine(DosTextReader& reader, bool& tooLong) {
  std::string line(reader.Read(kLongestPathLine));
  tooLong = !EndsLine(reader);
  if (!tooLong) return line;
  while (!EndsLine(reader)) reader.Read(kLongestPathLine);
  return {};
}

}  // namespace

bool ReadPathsFile(const std::string& fileName, PathsData& paths) {
  DosTextReader reader;
  if (!reader.Open(fileName)) return false;
  std::string* lines[] = {&paths.dataDir, &paths.outputDir, &paths.netsDir};
  std::size_t filled = 0;
  while (filled < 3 && !reader.Eof()) {
    bool tooLong = false;
    std::string path = Trimmed(ReadPathLine(reader, tooLong));
    // A line longer than any path takes its place but keeps the path that was there.
    if (tooLong)
      ++filled;
    else if (!path.empty())
      *lines[filled++] = std::move(path);
  }
  return true;
}

std::string PathsFileContent(const PathsData& paths) {
  std::string content;
  for (const std::string* line : {&paths.dataDir, &paths.outputDir, &paths.netsDir}) {
    content += *line;
    content += "\r\n";
  }
  return content;
}

std::optional<Problem> WritePathsFile(const std::string& fileName, const PathsData& paths) {
  return ReplaceFile(fileName, PathsFileContent(paths), SyncPolicy::Synced);
}
