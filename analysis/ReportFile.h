#pragma once
// The report file of a market: NAME.OUT in the output directory, a plain text table of the
// indicators and the neural index of every indicator row, oldest day first, CR LF line ends.
#include <optional>
#include <string>
#include <vector>

#include "base/Problem.h"

struct AnalData;
struct ProgramState;

// The column heading line of the report, without its line end.
extern const char kReportHeading[];

// The report file's whole text for a record.
std::string ReportFileContent(const AnalData& record);

// The report file's name for a market file or a record: its name up to the first "." and ".OUT".
std::string ReportFileName(const std::string& marketFile);
std::string ReportFileName(const AnalData& record);

// A market file of the data directory that the report of a market would replace.
struct ReportClash {
  std::string market;    // the market file whose report it is
  std::string replaced;  // the market file the report would replace
};

// Where the output directory is the data directory, the first of `marketFiles` (bare names in
// the data directory) whose report would replace one of them (NAME.OUT selected as a market).
std::optional<ReportClash> FindReportClash(const std::vector<std::string>& marketFiles, const std::string& dataDir,
                                           const std::string& outDir);

// Writes the report file of the record CurrFile, replacing any old one through a temporary file.
// When it cannot be written (no output directory, a failed write) it leaves the old file as it
// was and gives the problem ReportNotWritten ("Could not write report file NAME.OUT."); no
// problem when it was written. The base directory is current afterwards.
Problems WriteFile(ProgramState& state);

// Why no report can be written into the output directory `dir` at all, in the system's words
// ("Read-only file system", "Permission denied", "No such file or directory"); empty when a file
// can be made there.
std::string OutputDirectoryRefusal(const std::string& dir);

// The one problem that stands for `count` reports refused by the whole output directory `dir`
// for `reason`: the first report's text, then the directory, the reason, the count and the
// remedy.
Problem ReportsRefusedByDirectory(const std::string& firstReport, const std::string& dir, const std::string& reason,
                                  std::size_t count);
