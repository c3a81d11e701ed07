/*
 * Writes the tip for one day of a record: the date on the first line, then values read from that
 * day's row. The row index is not checked here, so callers must pass a row that exists.
 */
#include "reports/PictureTips.h"

#include "base/CNumbers.h"
#include "base/Records.h"

namespace {

std::string Value(float value) { return FormatC("%.6g", static_cast<double>(value)); }

}  // namespace

std::string CalendarDate(float yymmdd) {
  // A float holds six-digit whole numbers exactly, so the digits can be split: 230911 gives 23, 9
  // and 11, hence "2023-09-11".
  const long date = static_cast<long>(yymmdd);
  const long yy = date / 10000, mm = date / 100 % 100, dd = date % 100;
  return FormatC("%04ld-%02ld-%02ld", yy + (yy >= 69 ? 1900 : 2000), mm, dd);
}

std::string MarketGraphTip(const AnalData& record, int row, const MarketGraphOptions& options) {
  const float* day = record.Market_Info[row];
  std::string tip = CalendarDate(day[col::date]) + "\nOpen " + Value(day[col::open]) + "  High " +
                    Value(day[col::high]) + "  Low " + Value(day[col::low]) + "  Close " + Value(day[col::close]);
  for (std::size_t i = 0; i < kSeriesCount; ++i) {
    const SeriesInfo& series = kGraphSeries[i];
    // The same test as in the graph's painter: a ticked neural series is left out of the tip while
    // the nets have not run, since it is not drawn either.
    if (!options.ticked[i] || (series.band == SeriesBand::Neural && !options.netsRan)) continue;
    tip += "\n" + std::string(series.label) + " " + Value(day[series.column]);
  }
  return tip;
}

std::string DirectionalBarTip(const AnalData& record, int row) {
  const float* day = record.Market_Info[row];
  // The bar stands up for a plus movement above 0, else down for the minus movement.
  const bool upward = day[col::pdi] > 0;
  // A plus movement of exactly 0 counts as downward, so the tip then gives NDI even if that is 0
  // too.
  return CalendarDate(day[col::date]) + "\n" + (upward ? "PDI " : "NDI ") +
         Value(upward ? day[col::pdi] : day[col::ndi]);
}
