/*
 * Grades one market's last data row against the report limits. MakeBasicReport checks the program
 * state and finds the record, then ReportOnRecord finds the report day, refuses short data and
 * lets FillVerdict set the fields. The strength and the outlook compare the day with the mean and
 * deviation of its own column up to and including that day. A refusal returns early, before any
 * verdict text is set.
 */
#include "reports/BasicReport.h"

#include <cmath>

#include "base/CNumbers.h"
#include "base/ProgramState.h"

namespace {

// The report day must be an indicator row: with fewer data rows it is a warm-up row whose
// indicators are 0, and with a single row the standard deviations divide by zero.
constexpr int kFewestReportRows = kFirstIndicatorRow + 1;

// Mean and sample standard deviation of one column over rows 0 .. n, in single-precision sums.
struct Spread {
  float ave = 0;
  float std = 0;
};

// The sums are cut back to float after each addition; wider sums could move a value across a
// grade's limit. `absolute` affects only the mean's sum, as squares lose the sign anyway. `n` is
// the last row's index, not the count, and must be at least 1.
Spread SpreadOf(const AnalData& record, int column, int n, bool absolute) {
  float tot = 0;
  float sqtot = 0;
  for (int z = 0; z <= n; ++z) {
    const double value = record.Market_Info[z][column];
    tot = static_cast<float>(double(tot) + (absolute ? std::fabs(value) : value));
    sqtot = static_cast<float>(double(sqtot) + value * value);
  }
  const int N = n + 1;
  Spread spread;
  spread.ave = static_cast<float>(double(tot) / N);
  // The sample variance without a second pass: values 1, 2, 3 give N = 3, n = 2, sums 6 and 14,
  // and (42 - 36) / 6 = 1.
  const double variance = (N * double(sqtot) - double(tot) * double(tot)) / (N * n);
  // On a nearly constant column rounding can leave the variance slightly below zero, where the
  // root would not be a number.
  spread.std = static_cast<float>(std::sqrt(std::fabs(variance)));
  return spread;
}

// The two readings must agree from opposite ends; one alone, or a value equal to its limit, gives
// "Neutral".
std::string MarketState(const ReportLimits& s, float k_pct, float pct_r) {
  if (k_pct > s.neutup && pct_r < s.neutdn) return "Overbought";
  if (k_pct < s.neutdn && pct_r > s.neutup) return "Oversold";
  return "Neutral";
}

// With mean 20, deviation 5 and strstd 1, a reading above 25 is "Strong", above 15 up to 25
// "Moderate", and 15 or less "Weak".
std::string StrengthGrade(const ReportLimits& s, const AnalData& record, int n) {
  const Spread spread = SpreadOf(record, col::adx, n, true);
  const double x = std::fabs(double(record.Market_Info[n][col::adx]));
  const double width = double(s.strstd) * double(spread.std);
  if (x > double(spread.ave) + width) return "Strong";
  if (x > double(spread.ave) - width) return "Moderate";
  return "Weak";
}

std::string Outlook(const ReportLimits& s, const AnalData& record, int n) {
  const Spread spread = SpreadOf(record, col::ma4, n, false);
  const double ma4 = record.Market_Info[n][col::ma4];
  const double width = double(s.ststd) * double(spread.std);
  if (ma4 > double(spread.ave) + width) return "Up";
  if (ma4 < double(spread.ave) - width) return "Down";
  return "Sideways";
}

// The stop-loss distance in price units, cut (not rounded) to two decimals.
double StopDistance(const ReportLimits& s, const AnalData& record, int n) {
  // With stopstd 1 and high_std 10 this is 31.25, which the next line cuts to 31 and returns as
  // 0.31.
  const double v = double(s.stopstd) * double(record.Market_Info[n][col::high_std]) / 32.0 * 100.0;
  return std::trunc(v) / 100.0;
}

// The report day: the last data row (60 when no row up to 60 ends the data).
int ReportDay(const AnalData& record) {
  // A date of 0 marks the end of the data. An empty record gives -1, which ReportOnRecord counts
  // as zero rows and refuses.
  for (int row = 0; row < kMatrixRows; ++row)
    if (record.Market_Info[row][col::date] == 0) return row - 1;
  return kMatrixRows - 1;
}

void FillVerdict(const ReportLimits& s, const AnalData& record, int n, BasicReport& report) {
  const auto& day = record.Market_Info[n];
  report.market = record.name;
  const float rsi = day[col::rsi];
  // Both bounds are exclusive: with limits 40 and 60, an rsi of 40 is "Down", 60 is "Up", and only
  // values between them are "Sideways". The third field follows the same choice, so its label and
  // value must be set together.
  if (s.sidedwn < rsi && rsi < s.sideup) {
    report.trend = "Sideways";
    report.thirdLabel = "Market State:";
    report.third = MarketState(s, day[col::k_pct], day[col::pct_r]);
  } else {
    report.trend = rsi <= s.sidedwn ? "Down" : "Up";
    report.thirdLabel = "Overall Strength:";
    report.third = StrengthGrade(s, record, n);
  }
  report.outlook = Outlook(s, record, n);
  report.stopDistance = StopDistance(s, record, n);
  // %.10g drops trailing zeros, so 1.5 shows as "1.5", and hides the binary remainder of the
  // division by 100.
  report.stopLoss = FormatC("%.10g", report.stopDistance);
}

}  // namespace

AnalData* FindReportRecord(const ProgramState& state, std::string_view marketName) {
  // Without a "." find returns npos, and substr then keeps the whole name.
  const std::string_view name = marketName.substr(0, marketName.find('.'));
  for (AnalData* record = state.HeadFile; record != nullptr; record = record->next)
    if (record->name == name) return record;
  return nullptr;
}

BasicReport MakeBasicReport(const ProgramState& state, std::string_view marketName) {
  BasicReport report;
  if (state.HeadFile == nullptr) {
    report.refusals = {"You must pre-process first.", "You must select a market first."};
    return report;
  }
  if (state.NetMarker == 0) {
    report.refusals = {"You must run neural nets first."};
    return report;
  }
  report.record = FindReportRecord(state, marketName);
  if (report.record == nullptr) {
    report.refusals = {"You must select a market first."};
    return report;
  }
  return ReportOnRecord(state.limits, *report.record);
}

BasicReport ReportOnRecord(const ReportLimits& limits, AnalData& record) {
  BasicReport report;
  report.record = &record;
  const int n = ReportDay(record);
  if (n + 1 < kFewestReportRows) {
    report.refusals = {"Not enough data for a report."};
    return report;
  }
  FillVerdict(limits, record, n, report);
  return report;
}
