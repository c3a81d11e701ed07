#pragma once
// The paths configuration: the paths file and the operation that makes a directory current.
#include <optional>
#include <string>

#include "base/Problem.h"

struct ProgramState;
struct PathsData;

// Makes `path` the current directory. This platform has no drive letters, so there is no drive
// to select; an empty path, or one that names no directory that can be entered, leaves the
// current directory as it was. Nothing is reported to the user; the result tells whether `path`
// is now the current directory (false for an empty path), for the callers that must not open a
// file of the same name in another directory.
bool EnterDirectory(const std::string& path);

// The current working directory as an absolute path.
std::string CurrentDirectory();

// The directory that the path line `path` names, seen from the base directory `base`: `path` when
// it is absolute, else `path` under `base`; `base` itself for an empty path line (the program
// then opens its files in the current directory, which the commands keep at the base directory).
std::string DirectoryOf(const std::string& base, const std::string& path);

// Reads the paths file `fileName` (relative to the current directory) into `paths`: one path per
// non-blank line, the line end and surrounding blanks removed, the first three lines in the order
// data, output, neural nets. A line the file does not supply keeps its content. Returns false
// when the file cannot be opened.
bool ReadPathsFile(const std::string& fileName, PathsData& paths);

// The paths file content as the program writes it: the three lines, each ended by CR LF.
std::string PathsFileContent(const PathsData& paths);

// Replaces the paths file `fileName` (relative to the current directory) through a temporary
// file; on failure the old file stays whole and the problem (FileNotWritten) is returned.
std::optional<Problem> WritePathsFile(const std::string& fileName, const PathsData& paths);
