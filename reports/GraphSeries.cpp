/*
 * Searches and lists the names in kGraphSeries; a lookup needs the exact name, letter case
 * included.
 */
#include "reports/GraphSeries.h"

std::size_t FindSeries(std::string_view name) {
  for (std::size_t i = 0; i < kSeriesCount; ++i)
    if (name == kGraphSeries[i].name) return i;
  return kSeriesCount;
}

std::string SeriesNames() {
  std::string names;
  // The separator is skipped while the text is empty, giving "pdi, ndi, adx" and so on.
  for (const SeriesInfo& series : kGraphSeries) names += std::string(names.empty() ? "" : ", ") + series.name;
  return names;
}
