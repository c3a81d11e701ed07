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

namespace {
std::string Trimmed(std::string_view line) {
  const char* blanks = " \t\n\r\f\v";
  const auto first = line.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(blanks);
  return std::string(line.substr(first, last - first + 1));
}
}  // namespace

bool ReadPathsFile(const std::string& fileName, PathsData& paths) {
  DosTextReader reader;
  if (!reader.Open(fileName)) return false;
  std::string* lines[] = {&paths.inputLineData, &paths.outputLineData, &paths.netsLineData};
  std::size_t filled = 0;
  while (filled < 3 && !reader.Eof()) {
    std::string path = Trimmed(reader.ReadWholeLine());
    if (!path.empty()) *lines[filled++] = std::move(path);
  }
  return true;
}

std::string PathsFileContent(const PathsData& paths) {
  std::string content;
  for (const std::string* line : {&paths.inputLineData, &paths.outputLineData, &paths.netsLineData}) {
    content += *line;
    content += "\r\n";
  }
  return content;
}

bool WritePathsFile(const std::string& fileName, const PathsData& paths, std::string* error) {
  return ReplaceFile(fileName, PathsFileContent(paths), SyncPolicy::Synced, error);
}
