#include "analysis/MarketWindows.h"

#include "analysis/Indicators.h"
#include "base/DosTextReader.h"
#include "marketdata/MarketFile.h"

std::optional<Problem> ReadMarketReads(const std::string& path, std::vector<MarketRead>& reads) {
  reads.clear();
  DosTextReader reader;
  if (!reader.Open(path)) return Problem(ProblemKind::FileNotRead, path, reader.OpenFailure());
  for (;;) {
    const std::string_view text = reader.Read(kMarketReadChars);
    // The read that meets the end of the file is never loaded, in whatever cut.
    if (reader.Eof()) break;
    if (reads.size() == kMostMarketReads) {
      reads.clear();
      return Problem(ProblemKind::FileTooLarge, path, kTooManyReads);
    }
    MarketRead read;
    const std::string_view raw = reader.LastReadRaw();
    read.endsLine = !raw.empty() && raw.back() == '\n';
    read.accepted = StoreMarketRead(text, read.row);
    reads.push_back(read);
  }
  return std::nullopt;
}

std::vector<std::size_t> WholeWindowEnds(const std::vector<MarketRead>& reads) {
  std::vector<std::size_t> ends;
  std::size_t acceptedInWindow = 0;
  for (std::size_t j = 0; j < reads.size(); ++j) {
    acceptedInWindow += reads[j].accepted ? 1 : 0;
    if (j >= kMaxDataRows) acceptedInWindow -= reads[j - kMaxDataRows].accepted ? 1 : 0;
    // Cut after read j, the file has j + 2 reads with the one that meets its end: more than 60,
    // so the loader passes over all but the 60 reads ending at j.
    if (j + 1 < kMaxDataRows || acceptedInWindow < kMaxDataRows || !reads[j].endsLine) continue;
    ends.push_back(j);
  }
  return ends;
}

void LoadWindow(const std::vector<MarketRead>& reads, std::size_t last, AnalData& record) {
  std::memset(record.Market_Info, 0, sizeof record.Market_Info);
  for (int r = 0; r < kMaxDataRows; ++r)
    std::memcpy(record.Market_Info[r], reads[last + 1 - kMaxDataRows + r].row, sizeof record.Market_Info[r]);
  ComputeIndicators(record);
}
