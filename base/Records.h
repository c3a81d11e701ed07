#pragma once
// The shared records of the program state: the nodes of the market list, the daily-bar list,
// the analysis list and the correlation list, and the paths record.
#include <cstdint>
#include <string>

#include "base/ShortName.h"

// One selected market file: a node of the market list.
struct FileList {
  std::string FileName;  // the file name without directory, kept whole
  FileList* next = nullptr;
};

// One daily bar being merged into a market file.
struct DataList {
  std::uint32_t date = 0;  // yy * 10000 + mm * 100 + dd
  float open = 0, high = 0, low = 0, close = 0;
  DataList* next = nullptr;
};

// The columns of the analysis matrix, by name.
namespace col {
enum Column : int {
  date = 0,
  open = 1,
  high = 2,
  high_ave = 3,
  high_std = 4,
  low = 5,
  low_ave = 6,
  low_std = 7,
  close = 8,
  pdi = 9,
  ndi = 10,
  ave_pdi = 11,
  ave_ndi = 12,
  adx = 13,
  k_pct = 14,
  momentum = 15,
  rsi = 16,
  pct_r = 17,
  ma4 = 18,
  ma9 = 19,
  ma18 = 20,
  neural = 21,
  neural_price = 22,
};
}  // namespace col

constexpr int kMatrixRows = 61;  // 60 data rows at most and the end marker
constexpr int kMatrixCols = 23;
constexpr int kMaxDataRows = 60;
constexpr int kFirstIndicatorRow = 18;

// The analysis record of one market.
struct AnalData {
  float Market_Info[kMatrixRows][kMatrixCols] = {};
  std::string name;  // the market file name up to its first "."
  AnalData* next = nullptr;
};

// The number of data rows R: the index of the first row whose date is 0 (61 rows scanned at most).
int DataRows(const AnalData& record);

// One correlation result of a pair of markets.
struct CorelData {
  float percent = 0;  // the correlation of the pair in percent: 100 x r squared
  ShortName member1;
  ShortName member2;
  CorelData* next = nullptr;
};

// The three configured directories.
struct PathsData {
  std::string dataDir;    // the data directory
  std::string outputDir;  // the output directory
  std::string netsDir;    // the neural-net directory
};
