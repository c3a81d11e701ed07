#pragma once
// The fast correlation of the analysis list: the same records as the plain walk of
// CorrelateMarketsPlain, bit for bit and in the same order, at a cost that stays small with
// thousands of markets.
//
// Each market's window (its dates and day values) is prepared once, with a table of the first
// row of each of its dates in date order. The windows are then laid out on the calendar of all
// their dates, and the pairs of an earlier market with the later ones are computed
// side by side in vector lanes, four at a time, each later market's day read by its place on the calendar (see
// CorrelationLanes.h). When the calendar is too large, or with PairLanes::Single, a pair matches
// dates by a merge (or a binary search when the earlier market's dates are not in order). Either
// way the days are added in the order of the earlier market's rows, as the plain search does.
// The worker threads take the earlier markets one at a time, compute their pairs and build
// their records in place, in a run of the pool that holds the whole list side by side in list
// order; they only read the prepared windows and write records of their own. The calling thread
// alone changes the program state: it takes the run from the pool and, when the workers are
// done, makes it the correlation list. The call returns when the list is complete.
#include "analysis/CorrelationLanes.h"

struct ProgramState;

struct CorrelationWorkers {
  unsigned threads = 0;  // 0: one per core this process may run on
  PairLanes lanes = PairLanes::Widest;
};

void CorrelateMarketsFast(ProgramState& state, const CorrelationWorkers& workers = {});
