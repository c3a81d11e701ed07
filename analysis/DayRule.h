#pragma once
// Which days of a market file count: the one rule of analyze, train and backtest. A day counts
// when the analysis takes the window of the file cut right after that day's line:
//  * its 60 reads are all lines the loader accepts (a line it cannot read leaves it out),
//  * at least 60 reads lead up to it (the first days of a file have not enough data),
//  * every value of its matrix, data and indicators, is finite (a price such as 1e30 makes the
//    indicators overflow: analyze refuses such a window with "Values too large to analyse.").
// Train and backtest leave out every other day and say how many they left out and why.
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/MarketWindows.h"
#include "base/Records.h"

enum class DayRefusal { None, NotEnoughData, UnreadableLine, ValuesTooLarge };

// The analysis's verdict on a loaded window: ValuesTooLarge when a cell of its data rows is not
// finite. analyze asks it of every market it analyses, train and backtest of every day.
DayRefusal WindowRefusal(const AnalData& window);

// The days left out, by reason.
struct DaysLeftOut {
  std::size_t notEnoughData = 0;   // fewer than 60 reads up to the day
  std::size_t unreadableLine = 0;  // a read of its window the loader does not accept
  std::size_t valuesTooLarge = 0;  // a value of its matrix that is not finite
  std::size_t nextLeftOut = 0;     // training only: the day it forecasts is left out
  // Backtest only: the network's price of the day is not finite, so that the analysis of the
  // file cut after it, like that of any market whose neural values are not, gives no report.
  std::size_t neuralNotFinite = 0;
  std::size_t Count() const { return unreadableLine + valuesTooLarge + nextLeftOut + neuralNotFinite; }
  // Whether a day was left out for anything but the first days of every file.
  bool Any() const { return Count() > 0; }
};

// The days that count, as the reads after which the file is cut (in file order), and the days
// left out. A day is a read that ends a line.
struct CountedDays {
  std::vector<std::size_t> ends;
  std::vector<std::size_t> tooLarge;  // the days left out for values too large, in file order
  DaysLeftOut leftOut;
};
CountedDays CountDays(const std::vector<MarketRead>& reads);

// "N days left out: A whose window holds a line that cannot be read, B whose window holds values
// too large to analyse, C whose next day is left out, D whose neural price is not finite" (the
// reasons that occur); empty when none beyond the first days was.
std::string LeftOutText(const DaysLeftOut& leftOut);
