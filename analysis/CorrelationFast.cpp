#include "analysis/CorrelationFast.h"

#include <algorithm>
#include <vector>

#include "analysis/CorrelationSums.h"
#include "base/ProgramState.h"
#include "base/WorkAhead.h"

namespace {

// One market's window as the pairs read it.
struct MarketWindow {
  int rows = 0;
  float dates[kCorrelationDays];
  float values[kCorrelationDays];
  bool ascending = true;  // the dates never fall, so a merge finds each one's first match
  // The distinct dates in ascending order, each with the day value of its first row; a date
  // that is not a number matches nothing and is left out.
  int distinct = 0;
  float firstDates[kCorrelationDays];
  float firstValues[kCorrelationDays];
};

MarketWindow PrepareWindow(const AnalData& record) {
  MarketWindow w;
  const int rows = DataRows(record);
  const int start = WindowStart(rows);
  w.rows = rows - start;
  for (int i = 0; i < w.rows; ++i) {
    w.dates[i] = record.Market_Info[start + i][col::date];
    w.values[i] = DayValue(record.Market_Info[start + i]);
    if (i > 0 && !(w.dates[i] >= w.dates[i - 1])) w.ascending = false;
  }
  int order[kCorrelationDays];
  int kept = 0;
  for (int i = 0; i < w.rows; ++i)
    if (w.dates[i] == w.dates[i]) order[kept++] = i;
  std::stable_sort(order, order + kept, [&w](int x, int y) { return w.dates[x] < w.dates[y]; });
  for (int n = 0; n < kept; ++n) {
    const int i = order[n];
    if (w.distinct > 0 && w.firstDates[w.distinct - 1] == w.dates[i]) continue;  // a later row of the date
    w.firstDates[w.distinct] = w.dates[i];
    w.firstValues[w.distinct] = w.values[i];
    ++w.distinct;
  }
  return w;
}

// The pair (a, b), a the earlier market: CorrelatePair on the prepared windows.
float CorrelateWindows(const MarketWindow& a, const MarketWindow& b) {
  PairSums sums;
  int p = 0;
  for (int i = 0; i < a.rows; ++i) {
    const float date = a.dates[i];
    if (a.ascending) {
      while (p < b.distinct && b.firstDates[p] < date) ++p;
    } else {
      p = static_cast<int>(std::lower_bound(b.firstDates, b.firstDates + b.distinct, date) - b.firstDates);
    }
    if (p < b.distinct && b.firstDates[p] == date) AddDay(sums, a.values[i], b.firstValues[p]);
  }
  return PercentCorrelation(sums);
}

// The pairs of the earlier markets first .. last - 1, in list order, into `arr`.
struct Batch {
  int first = 0, last = 0;
  std::vector<std::size_t> offsets;  // where each earlier market's pairs start in `arr`
  std::vector<float> arr;
};

std::vector<Batch> PlanBatches(int markets, std::size_t batchPairs) {
  std::vector<Batch> batches;
  int a = 0;
  while (a < markets - 1) {
    Batch batch;
    batch.first = a;
    std::size_t pairs = 0;
    do {
      batch.offsets.push_back(pairs);
      pairs += static_cast<std::size_t>(markets - 1 - a);
      ++a;
    } while (a < markets - 1 && pairs + static_cast<std::size_t>(markets - 1 - a) <= batchPairs);
    batch.last = a;
    batches.push_back(std::move(batch));
  }
  return batches;
}

// Fills batch.arr; the workers take the earlier markets one at a time.
void ComputeBatch(Batch& batch, const std::vector<MarketWindow>& windows, unsigned threads) {
  const int k = static_cast<int>(windows.size());
  batch.arr.resize(batch.offsets.back() + static_cast<std::size_t>(k - batch.last));
  ShareOut(static_cast<std::size_t>(batch.last - batch.first), threads, [&](std::size_t index) {
    const int a = batch.first + static_cast<int>(index);
    float* out = batch.arr.data() + batch.offsets[index];
    for (int b = a + 1; b < k; ++b) *out++ = CorrelateWindows(windows[a], windows[b]);
  });
}

void AppendBatch(ProgramState& state, const Batch& batch, const std::vector<ShortName>& names) {
  const int k = static_cast<int>(names.size());
  const float* arr = batch.arr.data();
  for (int a = batch.first; a < batch.last; ++a)
    for (int b = a + 1; b < k; ++b) {
      CorelData* record = AppendRecord(state);
      record->member1 = names[b];
      record->member2 = names[a];
      record->arr = *arr++;
    }
}

}  // namespace

void CorrelateMarketsFast(ProgramState& state, const CorrelationWorkers& workers) {
  std::vector<MarketWindow> windows;
  std::vector<ShortName> names;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next) {
    windows.push_back(PrepareWindow(*record));
    names.emplace_back(record->name);
  }
  state.CorrLine = nullptr;
  state.CurrFile = nullptr;
  if (state.HeadFile != nullptr) state.Target = nullptr;
  std::vector<Batch> batches =
      PlanBatches(static_cast<int>(windows.size()), std::max<std::size_t>(1, workers.batchPairs));
  if (batches.empty()) return;
  const unsigned threads = workers.threads != 0 ? workers.threads : UsableCores();
  ComputeAhead(
      batches.size(), [&](std::size_t n) { ComputeBatch(batches[n], windows, threads); },
      [&](std::size_t n) {
        AppendBatch(state, batches[n], names);
        batches[n] = Batch{};  // its buffer is no longer needed
      });
}
