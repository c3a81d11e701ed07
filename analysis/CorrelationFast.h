#pragma once
// The fast correlation of the analysis list: the same records as the plain walk of
// CorrelateMarketsPlain, bit for bit and in the same order, at a cost that stays small with
// thousands of markets.
//
// Each market's window (its dates and day values) is prepared once, with a table of the first
// row of each of its dates in date order; a pair then matches dates by a merge (or a binary
// search when the earlier market's dates are not in order), adding the days in the order of the
// earlier market's rows, as the plain search does. The pairs are computed ahead in batches by
// worker threads that only read the prepared windows and write their own slots of a buffer;
// the calling thread alone builds the correlation list, in order, from the buffer. The call
// returns when the list is complete.
#include <cstddef>

struct ProgramState;

struct CorrelationWorkers {
  unsigned threads = 0;                           // 0: one per core this process may run on
  std::size_t batchPairs = std::size_t{1} << 18;  // pairs computed ahead of the list per batch
};

void CorrelateMarketsFast(ProgramState& state, const CorrelationWorkers& workers = {});
