/*
 * Turns a market's analysis matrix into a text report named after the market file and writes it
 * into the output directory. WriteFile takes the record from state.CurrFile, leaves the report's
 * name in state.Temp_File, and turns back to the base directory whether or not the write
 * succeeded. FindReportClash shares its naming rule, so a caller can test a selection before
 * writing anything. The last two functions let a caller fold many failed reports into one message.
 */
#include "analysis/ReportFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"

const char kReportHeading[] =
    "DATE       AVE PDI    AVE NDI      ADX %        K %      MOMENTUM      RSI %       %R          "
    "MA 4         MA 9          MA 18      NEURAL INDEX";

namespace {

// The date as a long, truncated toward zero; a value beyond the range of a long (no date of a
// market file) is held at its limit instead of overflowing.
long DateNumber(float date) {
  const double value = date;
  // Both tests are negated so that a NaN, which fails every comparison, returns here and never
  // reaches the cast, where it would be undefined.
  if (!(value > static_cast<double>(LONG_MIN))) return LONG_MIN;
  if (!(value < static_cast<double>(LONG_MAX))) return LONG_MAX;
  return static_cast<long>(value);
}

// "%li   %f   %f ... %f\r\n" of the row, as the C library formats it, at a fraction of its cost.
void AppendRowLine(std::string& out, const float* row) {
  out += std::to_string(DateNumber(row[col::date]));
  for (const int column : {col::ave_pdi, col::ave_ndi, col::adx, col::k_pct, col::momentum, col::rsi, col::pct_r}) {
    out += "   ";
    AppendFixed(out, static_cast<double>(row[column]), 6);
  }
  for (const int column : {col::ma4, col::ma9, col::ma18}) {
    out += "   ";
    // The matrix holds prices in thirty-seconds: 3520 is printed as 110.000000.
    AppendFixed(out, static_cast<double>(row[column] / 32.0), 6);
  }
  out += "   ";
  AppendFixed(out, static_cast<double>(row[col::neural]), 6);
  out += "\r\n";
}

}  // namespace

std::string ReportFileContent(const AnalData& record) {
  std::string content = "ALL CALCULATED VALUES ARE CONSIDERED UNITLESS AND FOR COMPARISON ONLY.\r\n\r\n";
  content += kReportHeading;
  content += "\r\n";
  const int rows = DataRows(record);
  // A record with no rows past kFirstIndicatorRow gives a report of headings alone.
  for (int r = kFirstIndicatorRow; r < rows; ++r) AppendRowLine(content, record.Market_Info[r]);
  return content;
}

// Cuts at the first ".", so A.B.TXT and A.C.TXT both give A.OUT; a name without a "." is kept
// whole.
std::string ReportFileName(const std::string& marketFile) {
  return marketFile.substr(0, marketFile.find('.')) + ".OUT";
}

std::string ReportFileName(const AnalData& record) { return ReportFileName(record.name); }

std::optional<ReportClash> FindReportClash(const std::vector<std::string>& marketFiles, const std::string& dataDir,
                                           const std::string& outDir) {
  std::error_code ec;
  // Compares the directories themselves, not their spelling, so a link to the data directory
  // counts as the same. On an error it yields false, which means no clash.
  if (!std::filesystem::equivalent(dataDir, outDir, ec)) return std::nullopt;
  const std::unordered_set<std::string> selected(marketFiles.begin(), marketFiles.end());
  for (const std::string& file : marketFiles) {
    const std::string report = ReportFileName(file);
    // A market already named BONDS.OUT clashes with its own report, even when selected alone.
    if (selected.count(report) != 0) return ReportClash{file, report};
  }
  return std::nullopt;
}

Problems WriteFile(ProgramState& state) {
  const AnalData& record = *state.CurrFile;
  state.Temp_File = ReportFileName(record);
  // Without an output directory to enter, the report would land in whatever directory is current.
  const bool written = EnterDirectory(state.paths.outputDir) &&
                       !ReplaceFile(state.Temp_File, ReportFileContent(record), SyncPolicy::RenameOnly);
  // Saved before the return to the base directory, whose system calls may overwrite errno.
  const int error = written ? 0 : errno;
  EnterDirectory(state.Base_Path);
  if (!written) return {WithSystemReason(Problem(ProblemKind::ReportNotWritten, state.Temp_File), error)};
  return {};
}

std::string OutputDirectoryRefusal(const std::string& dir) {
  const char* path = dir.empty() ? "." : dir.c_str();
  struct stat info {};
  if (::stat(path, &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  // Creating or renaming a file in a directory takes search permission as well as write
  // permission.
  if (::access(path, W_OK | X_OK) == 0) return {};
  return std::strerror(errno);
}

Problem ReportsRefusedByDirectory(const std::string& firstReport, const std::string& dir, const std::string& reason,
                                  std::size_t count) {
  const std::string reports = count == 1 ? "1 report was" : std::to_string(count) + " reports were";
  return Problem(ProblemKind::ReportNotWritten, firstReport,
                 "The output directory " + (dir.empty() ? std::string(".") : dir) + " cannot be written (" + reason +
                     "): " + reports + " not written. Choose another in System > Paths > Output...");
}
