#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/cli/Commands.h"
#include "base/SafeWrite.h"
#include "marketdata/CsvImport.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli import-csv IN.csv OUT.DAT\n"
    "\n"
    "Converts a CSV file of daily bars into an ORVANT market file.\n"
    "\n"
    "IN.csv needs a header naming the columns Date, Open, High, Low and Close, in any order\n"
    "and letter case (Adj Close and Volume may be there and are not used), or the bracketed\n"
    "style <TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>. Dates as\n"
    "YYYY-MM-DD, YYYYMMDD or M/D/YYYY; fields separated by commas, semicolons or tabs.\n"
    "\n"
    "The bars are sorted by date; of rows with the same date the last one is kept. Rows with\n"
    "a missing price, a price not above 0 or a high below the low are dropped and reported\n"
    "with their line numbers. Market files write the year with two digits, so only the most\n"
    "recent century of the file is kept. OUT.DAT is replaced whole or not at all.\n"
    "\n"
    "Exit status: 0 when OUT.DAT was written, 1 when nothing could be converted or written,\n"
    "2 on a usage error.\n";

constexpr std::streamoff kMaxInput = std::streamoff(1) << 30;

bool ReadInput(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size > kMaxInput) {
    std::fprintf(stderr, "orvant-cli import-csv: %s is larger than 1 GiB\n", path.c_str());
    return false;
  }
  in.seekg(0);
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

}  // namespace

int ImportCsvCommand(const Args& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' || args[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  std::string csv;
  if (!ReadInput(in, csv)) {
    std::fprintf(stderr, "Could not read %s.\n", in.c_str());
    return kExitRefused;
  }
  const CsvImportResult result = ConvertCsv(csv);
  for (const std::string& note : result.notes) std::fprintf(stderr, "%s: %s\n", in.c_str(), note.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "Could not import %s: %s; %s was not written.\n", in.c_str(), result.error.c_str(),
                 out.c_str());
    return kExitRefused;
  }
  std::string error;
  if (!ReplaceFile(out, result.content, SyncPolicy::Synced, &error)) {
    std::fprintf(stderr, "Could not write %s: %s.\n", out.c_str(), error.c_str());
    return kExitRefused;
  }
  std::printf("%s: %zu daily bars from %d to %d (dates %u to %u)\n", out.c_str(), result.bars, result.firstYear,
              result.lastYear, result.firstDate, result.lastDate);
  return kExitOk;
}
