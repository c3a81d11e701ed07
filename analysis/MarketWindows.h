#pragma once
// The loader's 60-line window slid over a market file that is read once: for each day, the
// analysis matrix that PreProcess Data builds from the file cut right after that day's line,
// without cutting or reloading the file. The trainer reads its samples this way, and so does
// the walk-forward test of the basic report.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/Problem.h"

#include "base/Records.h"

// One read of the market file as the loader's row loop would store it.
struct MarketRead {
  bool accepted = false;
  bool endsLine = false;  // the read stopped at a line feed, so the file can be cut after it
  float row[kMatrixCols] = {};
};

// A market file of more lines than this (four thousand years of daily bars) is refused, so that
// no file can make a reader of every window hold more than some hundred megabytes.
constexpr std::size_t kMostMarketReads = 1'000'000;

// The detail of the problem of a file of more than kMostMarketReads lines.
inline const std::string kTooManyReads =
    "it has more than " + std::to_string(kMostMarketReads) + " lines, more than are read";

// Every read of the file at `path` up to the one that meets its end (which no cut ever loads).
// The problem of `path` when it cannot be opened (FileNotRead, with the reason) or has more than
// kMostMarketReads lines (FileTooLarge, with kTooManyReads).
std::optional<Problem> ReadMarketReads(const std::string& path, std::vector<MarketRead>& reads);

// The reads after which the file, cut right after that read's line, loads a whole window: the
// 60 reads that end there are all accepted lines, so the matrix has 60 data rows. In file order.
std::vector<std::size_t> WholeWindowEnds(const std::vector<MarketRead>& reads);

// The matrix of the file cut right after read `last`, a whole-window end: rows 0 to 59 the 60
// reads ending there, the end marker in row 60 and the indicator columns computed. The name and
// the neural columns are left as they were.
void LoadWindow(const std::vector<MarketRead>& reads, std::size_t last, AnalData& record);
