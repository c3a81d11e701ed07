#include "analysis/ReportFile.h"

#include <climits>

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
  if (!(value > static_cast<double>(LONG_MIN))) return LONG_MIN;
  if (!(value < static_cast<double>(LONG_MAX))) return LONG_MAX;
  return static_cast<long>(value);
}

std::string RowLine(const float* row) {
  auto f = [row](int column) { return static_cast<double>(row[column]); };
  auto price = [row](int column) { return static_cast<double>(row[column] / 32.0); };
  return FormatC("%li   %f   %f   %f   %f   %f   %f   %f   %f   %f   %f   %f\r\n", DateNumber(row[col::date]),
                 f(col::ave_pdi), f(col::ave_ndi), f(col::adx), f(col::k_pct), f(col::momentum), f(col::rsi),
                 f(col::pct_r), price(col::ma4), price(col::ma9), price(col::ma18), f(col::neural));
}

}  // namespace

std::string ReportFileContent(const AnalData& record) {
  std::string content = "ALL CALCULATED VALUES ARE CONSIDERED UNITLESS AND FOR COMPARISON ONLY.\r\n\r\n";
  content += kReportHeading;
  content += "\r\n";
  const int rows = DataRows(record);
  for (int r = kFirstIndicatorRow; r < rows; ++r) content += RowLine(record.Market_Info[r]);
  return content;
}

std::string ReportFileName(const AnalData& record) { return record.name.substr(0, record.name.find('.')) + ".OUT"; }

Problems WriteFile(ProgramState& state) {
  const AnalData& record = *state.CurrFile;
  state.Temp_File = ReportFileName(record);
  // Without an output directory to enter, the report would land in whatever directory is current.
  const bool written = EnterDirectory(state.PathBoxData.outputLineData) &&
                       ReplaceFile(state.Temp_File, ReportFileContent(record), SyncPolicy::RenameOnly);
  EnterDirectory(state.Base_Path);
  if (!written) return {Problem(ProblemKind::ReportNotWritten, state.Temp_File)};
  return {};
}
