/*
 * Gives each pair of listed markets a percent correlation by matching their window rows on equal
 * dates. In the plain walk each matched pair of day values goes through AddDay into running sums,
 * which PercentCorrelation turns into the result. Rows must be added in the earlier market's
 * order, because the sums are rounded after every addition.
 */
#include "analysis/Correlation.h"

#include <algorithm>
#include <cmath>

#include "analysis/CorrelationFast.h"
#include "analysis/CorrelationSums.h"
#include "base/ProgramState.h"

namespace {

// The row of b's window holding `date` first, or -1.
int FindDate(const AnalData& b, int start, int end, float date) {
  for (int j = start; j < end; ++j)
    if (b.Market_Info[j][col::date] == date) return j;
  return -1;
}

}  // namespace

float DayValue(const float* row) {
  const double pdi = row[col::pdi];
  // A pdi of 0.25 gives 25; a pdi of 0 with an ndi of 0.25 gives -25.
  if (row[col::pdi] > 0.0f) return static_cast<float>(pdi * 100.0);
  return static_cast<float>(static_cast<double>(row[col::ndi]) * -100.0);
}

float CorrelatePair(const AnalData& a, const AnalData& b) {
  const int rowsA = DataRows(a), rowsB = DataRows(b);
  const int startB = WindowStart(rowsB);
  PairSums sums;
  for (int i = WindowStart(rowsA); i < rowsA; ++i) {
    const int j = FindDate(b, startB, rowsB, a.Market_Info[i][col::date]);
    // An unmatched day must not raise the day count m either, since the formula scales by it.
    if (j < 0) continue;
    AddDay(sums, DayValue(a.Market_Info[i]), DayValue(b.Market_Info[j]));
  }
  return PercentCorrelation(sums);
}

bool ShareADay(const AnalData& a, const AnalData& b) {
  const int rowsA = DataRows(a), rowsB = DataRows(b);
  const int startB = WindowStart(rowsB);
  for (int i = WindowStart(rowsA); i < rowsA; ++i)
    if (FindDate(b, startB, rowsB, a.Market_Info[i][col::date]) >= 0) return true;
  return false;
}

void CorrelateMarketsPlain(ProgramState& state) {
  // With CorrLine null, AppendRecord starts a new list at HeadLine instead of extending the old
  // one.
  state.CorrLine = nullptr;
  for (state.CurrFile = state.HeadFile; state.CurrFile != nullptr; state.CurrFile = state.CurrFile->next) {
    for (const AnalData* later = state.CurrFile->next; later != nullptr; later = later->next) {
      CorelData* record = AppendRecord(state);
      // A member name is the whole market name: it holds no "." and may hold blanks.
      record->member1 = later->name;
      record->member2 = state.CurrFile->name;
      record->percent = CorrelatePair(*state.CurrFile, *later);
    }
  }
}

void CorrelateMarkets(ProgramState& state, CorrelationWay way) {
  if (way == CorrelationWay::Plain)
    CorrelateMarketsPlain(state);
  else
    CorrelateMarketsFast(state);
}
