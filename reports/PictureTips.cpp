#include "reports/PictureTips.h"

#include "base/CNumbers.h"
#include "base/CalendarDate.h"
#include "base/Records.h"

namespace {

std::string Value(double value) { return FormatC("%.6g", value); }

std::string Value(float value) { return Value(static_cast<double>(value)); }

// A price of the matrix in the file's unit, computed as the report file computes it.
std::string Price(float thirtySeconds) { return Value(thirtySeconds / 32.0); }

}  // namespace

std::string MarketGraphTip(const AnalData& record, int row, const MarketGraphOptions& options, int currentYear) {
  const float* day = record.Market_Info[row];
  std::string tip = CalendarDate(day[col::date], currentYear) + "\nOpen " + Price(day[col::open]) + "  High " +
                    Price(day[col::high]) + "  Low " + Price(day[col::low]) + "  Close " + Price(day[col::close]);
  for (std::size_t i = 0; i < kSeriesCount; ++i) {
    const SeriesInfo& series = kGraphSeries[i];
    if (!options.ticked[i] || (series.band == SeriesBand::Neural && !options.netsRan)) continue;
    const float value = day[series.column];
    tip += "\n" + std::string(series.label) + " " + (series.band == SeriesBand::Price ? Price(value) : Value(value));
  }
  return tip;
}

std::string DirectionalBarTip(const AnalData& record, int row, int currentYear) {
  const float* day = record.Market_Info[row];
  // The bar stands up for a plus movement above 0, else down for the minus movement.
  const bool upward = day[col::pdi] > 0;
  return CalendarDate(day[col::date], currentYear) + "\n" + (upward ? "PDI " : "NDI ") +
         Value(upward ? day[col::pdi] : day[col::ndi]);
}
