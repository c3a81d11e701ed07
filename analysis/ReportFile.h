#pragma once
// The report file of a market: NAME.OUT in the output directory, a plain text table of the
// indicators and the neural index of every indicator row, oldest day first, CR LF line ends.
#include <string>

#include "base/Problem.h"

struct AnalData;
struct ProgramState;

// The column heading line of the report, without its line end.
extern const char kReportHeading[];

// The report file's whole text for a record.
std::string ReportFileContent(const AnalData& record);

// The report file's name for a record: its name up to the first "." and ".OUT".
std::string ReportFileName(const AnalData& record);

// Writes the report file of the record CurrFile, replacing any old one through a temporary file.
// When it cannot be written (no output directory, a failed write) it leaves the old file as it
// was and gives the problem ReportNotWritten ("Could not write report file NAME.OUT."); no
// problem when it was written. The base directory is current afterwards.
Problems WriteFile(ProgramState& state);
