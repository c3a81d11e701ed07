// The paths file reader on any file content: every path read is one whole line without its
// line end or surrounding blanks, a path the file does not supply keeps its old text, and what
// Save Paths writes of the three reads back as the same three.
#include <string>

#include "base/Paths.h"
#include "base/Records.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool Clean(const std::string& path) {
  if (path.empty()) return false;
  const char* blanks = " \t\n\r\f\v";
  if (path.find_first_of("\n\r") != std::string::npos || path.find('\0') != std::string::npos) return false;
  return std::string_view(blanks).find(path.front()) == std::string_view::npos &&
         std::string_view(blanks).find(path.back()) == std::string_view::npos;
}

PathsData Kept() {
  PathsData paths;
  paths.dataDir = "old data";
  paths.outputDir = "old output";
  paths.netsDir = "old nets";
  return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::InScratch("ORVNT15.PTH");
  fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  PathsData paths = Kept();
  FUZZ_CHECK(ReadPathsFile(file, paths), "an existing paths file could not be opened");
  for (const std::string* path : {&paths.dataDir, &paths.outputDir, &paths.netsDir})
    FUZZ_CHECK(Clean(*path), "a path with a line end, a NUL or surrounding blanks: [" + *path + "]");
  const std::string dos = fuzz::DosText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string* path : {&paths.dataDir, &paths.outputDir, &paths.netsDir})
    if (path->rfind("old ", 0) != 0)
      FUZZ_CHECK(dos.find(*path) != std::string::npos, "a path that is not in the file: " + *path);

  FUZZ_CHECK(!WritePathsFile(file, paths), "the paths file could not be written");
  PathsData again;
  FUZZ_CHECK(ReadPathsFile(file, again), "the written paths file could not be opened");
  FUZZ_CHECK(again.dataDir == paths.dataDir && again.outputDir == paths.outputDir && again.netsDir == paths.netsDir,
             "the paths changed through Save Paths: " + fuzz::ReadBytes(file));
  return 0;
}
