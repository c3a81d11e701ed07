#pragma once
// The generated inputs of the benchmarks: market files in the daily-entry layout, network files,
// and analysis records on a common calendar for the correlation. Every value comes from a
// seeded generator, so that the figures of two runs are measured on the same data.
#include <string>
#include <vector>

#include "base/ProgramState.h"

namespace bench {

// A fresh directory under $TMPDIR (or /tmp), removed with its files when it goes; the working
// directory of its creation is made current again then.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string cwd_;
};

// The file name of market k: M0000.DAT, M0001.DAT, ...
std::string MarketFileName(int k);

// Writes `markets` market files of `lines` daily bars each into `dir`: weekday dates from
// 900101 on (two-digit years), prices that wander, every line "%lu    %f    %f    %f    %f"
// and CR LF. Returns the file names in order.
std::vector<std::string> WriteMarketFiles(const std::string& dir, int markets, int lines);

// Writes a network file NAME.NET into `dir` for every market file name (random weights, bounds
// that cover the indicators).
void WriteNetworkFiles(const std::string& dir, const std::vector<std::string>& fileNames);

// The dates of a calendar of `days` weekdays, as market files hold them.
std::vector<float> Calendar(int days);

// Fills `state` with `markets` analysis records of 60 data rows each: the dates of a common
// calendar of 64 days from which each market leaves out a few (0 to 4), and random pdi and ndi
// (some days with neither).
void FillCorrelationRecords(ProgramState& state, int markets);

// A program state whose market list names `fileNames` and whose data directory is `dir`.
void SelectMarkets(ProgramState& state, const std::string& dir, const std::vector<std::string>& fileNames);

// Peak resident size of this process so far, in bytes.
long long PeakResidentBytes();

}  // namespace bench
