#include "analysis/CorrelationFast.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "analysis/CorrelationLanes.h"
#include "analysis/CorrelationSums.h"
#include "base/ProgramState.h"
#include "base/UsableCores.h"
#include "base/WorkAhead.h"

namespace {

// One market's window as the pairs read it.
struct MarketWindow {
  int rows = 0;
  float dates[kCorrelationDays];
  float values[kCorrelationDays];
  bool ascending = true;  // the dates never fall, so a merge finds each one's first match
  bool fitsLanes = true;  // every day value fits the lanes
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
    w.fitsLanes = w.fitsLanes && LanesFit(w.values[i]);
    if (i > 0 && !(w.dates[i] >= w.dates[i - 1])) w.ascending = false;
  }
  int order[kCorrelationDays];
  int kept = 0;
  for (int i = 0; i < w.rows; ++i)
    if (w.dates[i] == w.dates[i]) order[kept++] = i;
  if (!w.ascending) std::stable_sort(order, order + kept, [&w](int x, int y) { return w.dates[x] < w.dates[y]; });
  for (int n = 0; n < kept; ++n) {
    const int i = order[n];
    if (w.distinct > 0 && w.firstDates[w.distinct - 1] == w.dates[i]) continue;  // a later row of the date
    w.firstDates[w.distinct] = w.dates[i];
    w.firstValues[w.distinct] = w.values[i];
    ++w.distinct;
  }
  return w;
}

// The pair (a, b), a the earlier market, one pair at a time: CorrelatePair on the prepared
// windows.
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

// A calendar larger than this (markets of many unrelated calendars) is not laid out; the pairs
// are then computed one at a time.
constexpr std::size_t kMaxCalendarDates = 512;

bool SameDates(const MarketWindow& a, const MarketWindow& b) {
  return a.distinct == b.distinct && std::memcmp(a.firstDates, b.firstDates, sizeof(float) * a.distinct) == 0;
}

// The distinct dates of all windows in ascending order; empty when there are more than
// kMaxCalendarDates of them.
std::vector<float> CalendarDates(const std::vector<MarketWindow>& windows) {
  std::vector<float> dates, merged;
  const MarketWindow* last = nullptr;
  for (const MarketWindow& w : windows) {
    if (last != nullptr && SameDates(*last, w)) continue;  // markets of one calendar: the usual case
    last = &w;
    merged.clear();
    std::set_union(dates.begin(), dates.end(), w.firstDates, w.firstDates + w.distinct, std::back_inserter(merged));
    if (merged.size() > kMaxCalendarDates) return {};
    dates.swap(merged);
  }
  return dates;
}

int CalendarPlace(const std::vector<float>& dates, float date) {
  return static_cast<int>(std::lower_bound(dates.begin(), dates.end(), date) - dates.begin());
}

LaneSteps StepsOf(const MarketWindow& w, const std::vector<float>& dates) {
  LaneSteps steps;
  for (int i = 0; i < w.rows; ++i) {
    if (w.dates[i] != w.dates[i]) continue;  // no date: it matches no day
    const double x = w.values[i];
    steps.date[steps.count] = CalendarPlace(dates, w.dates[i]);
    steps.x[steps.count] = x;
    steps.x2[steps.count] = x * x;
    ++steps.count;
  }
  return steps;
}

// The markets laid out on their calendar, when it is small enough and lanes are wanted.
struct Layout {
  LaneCalendar calendar;
  std::vector<LaneSteps> steps;
  std::vector<int> unfit;  // the markets with a value that does not fit the lanes
  bool laid = false;
};

Layout LayOut(const std::vector<MarketWindow>& windows, PairLanes lanes, unsigned threads) {
  Layout layout;
  if (lanes == PairLanes::Single || windows.size() < 2) return layout;
  const std::vector<float> dates = CalendarDates(windows);
  if (dates.empty()) return layout;
  const int markets = static_cast<int>(windows.size());
  LaneCalendar& calendar = layout.calendar;
  calendar.dates = static_cast<int>(dates.size());
  calendar.groups = (markets + 3) / 4;
  calendar.cells.assign(static_cast<std::size_t>(calendar.groups) * calendar.dates, CalendarCell{});
  layout.steps.resize(windows.size());
  ShareOut(static_cast<std::size_t>(calendar.groups), threads, [&](std::size_t g) {
    CalendarCell* cells = calendar.cells.data() + g * static_cast<std::size_t>(calendar.dates);
    for (int lane = 0; lane < 4; ++lane) {
      const std::size_t b = 4 * g + static_cast<std::size_t>(lane);
      if (b >= windows.size()) break;
      const MarketWindow& w = windows[b];
      layout.steps[b] = StepsOf(w, dates);
      for (int d = 0; d < w.distinct; ++d) {
        CalendarCell& cell = cells[CalendarPlace(dates, w.firstDates[d])];
        cell.value[lane] = w.firstValues[d];
        cell.present[lane] = -1;
      }
    }
  });
  for (std::size_t b = 0; b < windows.size(); ++b)
    if (!windows[b].fitsLanes) layout.unfit.push_back(static_cast<int>(b));
  layout.laid = true;
  return layout;
}

// The pairs (a, b) of every later market b into out[b - a - 1].
void CorrelateLater(int a, const std::vector<MarketWindow>& windows, const Layout& layout, PairLanes lanes,
                    float* out) {
  const int k = static_cast<int>(windows.size());
  if (!layout.laid || !windows[a].fitsLanes) {
    for (int b = a + 1; b < k; ++b) *out++ = CorrelateWindows(windows[a], windows[b]);
    return;
  }
  // The groups from the one holding a + 1; the lanes of markets up to a are left out.
  const int first = (a + 1) / 4;
  thread_local std::vector<float> lanesOut;
  lanesOut.resize(4 * static_cast<std::size_t>(layout.calendar.groups - first));
  CorrelateGroups(layout.steps[a], layout.calendar, first, layout.calendar.groups, lanesOut.data(), lanes);
  std::memcpy(out, lanesOut.data() + (a + 1 - 4 * first), sizeof(float) * static_cast<std::size_t>(k - 1 - a));
  // A later market whose values do not fit was in a lane too, and is done again on its own.
  for (const int b : layout.unfit)
    if (b > a) out[b - a - 1] = CorrelateWindows(windows[a], windows[b]);
}

// The records of the pairs (a, b) of every later market b, built in place: the list's records
// side by side in list order from `run`, the first pair of a at `first`.
void BuildRecords(int a, const std::vector<ShortName>& names, const float* percents, CorelData* run, std::size_t first,
                  std::size_t pairs) {
  const int k = static_cast<int>(names.size());
  CorelData* record = run + first;
  for (int b = a + 1; b < k; ++b, ++record) {
    const std::size_t next = static_cast<std::size_t>(record - run) + 1;
    ::new (record) CorelData{*percents++, names[b], names[a], next < pairs ? run + next : nullptr};
  }
}

}  // namespace

void CorrelateMarketsFast(ProgramState& state, const CorrelationWorkers& workers) {
  std::vector<const AnalData*> records;
  std::vector<ShortName> names;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next) {
    records.push_back(record);
    names.emplace_back(record->name);
  }
  state.CorrLine = nullptr;
  state.CurrFile = nullptr;
  const int k = static_cast<int>(records.size());
  if (k < 2) return;
  const unsigned threads = workers.threads != 0 ? workers.threads : UsableCores();
  std::vector<MarketWindow> windows(records.size());
  ShareOut(records.size(), threads, [&](std::size_t n) { windows[n] = PrepareWindow(*records[n]); });
  const PairLanes lanes = workers.lanes == PairLanes::Widest ? WidestLanes() : workers.lanes;
  const Layout layout = LayOut(windows, lanes, threads);
  // The list's records in one run of the pool; the workers compute the pairs of one earlier
  // market at a time and build their records, which only this thread links into the state.
  const std::size_t pairs = static_cast<std::size_t>(k) * static_cast<std::size_t>(k - 1) / 2;
  CorelData* run = state.CorelNodes.NewRun(pairs);
  ShareOut(static_cast<std::size_t>(k - 1), threads, [&](std::size_t index) {
    const int a = static_cast<int>(index);
    // The pairs of the markets before a come first: (k - 1) + (k - 2) + ... + (k - a).
    const std::size_t first = index * (2 * static_cast<std::size_t>(k) - index - 1) / 2;
    thread_local std::vector<float> percents;
    percents.resize(static_cast<std::size_t>(k - 1 - a));
    CorrelateLater(a, windows, layout, lanes, percents.data());
    BuildRecords(a, names, percents.data(), run, first, pairs);
  });
  state.HeadLine = run;
  state.CorrLine = run + (pairs - 1);
}
