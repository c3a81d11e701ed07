#pragma once
// The correlation of markets: how closely the daily directional movements of two markets agree
// over their last 34 days.
struct ProgramState;
struct AnalData;

// The number of most recent data rows of each market that a pair compares.
constexpr int kCorrelationDays = 34;

// The day value of a matrix row: pdi x 100 when pdi is above 0, otherwise ndi x -100.
float DayValue(const float* row);

// The percent correlation (100 x r squared) of two markets, `a` the earlier one in the list:
// the days of a's window paired with the first day of the same date in b's window. 0 when the
// coefficient is undefined (no matched day, or all matched day values of a market equal).
float CorrelatePair(const AnalData& a, const AnalData& b);

// Whether some day of a's window has its date in b's window: without one, the pair's
// correlation cannot be measured.
bool ShareADay(const AnalData& a, const AnalData& b);

// How the pairs are computed. Plain: each pair on its own, by the nested search of CorrelatePair.
// Fast: each market's window prepared once, dates matched by a merge or a binary search, the
// pairs shared out among worker threads (see CorrelationFast.h). Both build the same list.
enum class CorrelationWay { Fast, Plain };

// Builds the correlation list: one record per pair of markets of the analysis list, in the
// order (1, 2), (1, 3), ..., (1, k), (2, 3), ..., (k - 1, k). The cursors are left as the plain
// walk leaves them: CurrFile null, CorrLine on the last record.
void CorrelateMarkets(ProgramState& state, CorrelationWay way = CorrelationWay::Fast);
void CorrelateMarketsPlain(ProgramState& state);
