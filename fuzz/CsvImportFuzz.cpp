// The CSV import on any text: a conversion either fails with a reason or gives a market file
// whose lines are in strictly rising order of calendar dates, short enough for the loader's
// reads, and which the loader takes whole: its last 60 lines become the rows, date for date.
#include <string>
#include <vector>

#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "fuzz/FuzzSupport.h"
#include "marketdata/CsvImport.h"
#include "marketdata/MarketFile.h"
#include "marketdata/NewBar.h"

namespace {

// Each search for CR LF starts at a line's first character, so a last line cut off before its end
// stops the run instead of passing as a date. Empty content gives an empty list, which the caller
// rejects.
std::vector<unsigned long> LineDates(const std::string& content) {
  std::vector<unsigned long> dates;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t end = content.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos, "a line without CR LF");
    const std::string line = content.substr(at, end - at);
    // The + 1 counts one character of the line end along with the line's own text.
    FUZZ_CHECK(line.size() + 1 < kMarketReadChars, "a line longer than the loader's read: " + line);
    dates.push_back(ParseULong(line.c_str()));
    at = end + 2;
  }
  return dates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CsvImportResult result = ConvertCsv(std::string_view(reinterpret_cast<const char*>(data), size), "in.csv");
  if (!result.ok()) {
    FUZZ_CHECK(!result.read.refusal->detail.empty() && result.content.empty(), "a failed conversion without a reason");
    return 0;
  }
  for (const Problem& row : result.leftOut) FUZZ_CHECK(row.line > 1, "a row left out without its line");
  const std::vector<unsigned long> dates = LineDates(result.content);
  FUZZ_CHECK(dates.size() == result.bars && !dates.empty(), "the bar count disagrees with the lines");
  for (unsigned long date : dates)
    FUZZ_CHECK(DateRefusal(static_cast<std::uint32_t>(date)).empty(), "not a calendar date: " + std::to_string(date));
  // The strict comparison rejects repeated dates as well as falling ones. Because the numbers
  // carry two-digit years, 991231 followed by 103 (3 January 2000) would fail too, so one file
  // must stay within one century.
  for (std::size_t i = 1; i < dates.size(); ++i)
    FUZZ_CHECK(dates[i - 1] < dates[i],
               "dates out of order: " + std::to_string(dates[i - 1]) + " " + std::to_string(dates[i]));
  FUZZ_CHECK(dates.front() == result.firstDate && dates.back() == result.lastDate, "first or last date misreported");

  const std::string dir = fuzz::ScratchDir();
  fuzz::WriteBytes(dir + "/M.DAT", result.content);
  ProgramState state;
  state.paths.dataDir = dir;
  state.Head = state.NewFileNode();
  state.Head->FileName = "M.DAT";
  LoadMarketFiles(state);
  // An import of few bars is valid although the loader turns it down, so the run ends here as a
  // pass. One read more than there are lines is counted against the loader's minimum.
  if (dates.size() + 1 < static_cast<std::size_t>(kMinMarketReads)) {
    FUZZ_CHECK(state.HeadFile == nullptr, "a short import was loaded");
    return 0;
  }
  FUZZ_CHECK(state.HeadFile != nullptr, "the loader refused an import");
  const AnalData& record = *state.HeadFile;
  // With 100 lines and a limit of 60, rows is 60 and row 0 must hold dates[40], the first of the
  // last 60. Comparing as float is exact, since six-digit dates lie well below 2^24, up to which a
  // float holds every whole number.
  const std::size_t rows = std::min<std::size_t>(dates.size(), kMaxDataRows);
  FUZZ_CHECK(DataRows(record) == static_cast<int>(rows), "the loader dropped lines of an import");
  for (std::size_t r = 0; r < rows; ++r)
    FUZZ_CHECK(record.Market_Info[r][col::date] == static_cast<float>(dates[dates.size() - rows + r]),
               "row " + std::to_string(r) + " has another date");
  return 0;
}
