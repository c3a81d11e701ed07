/*
 * Sorts the reads that end a line into days whose window can be analysed and days left out,
 * counted by reason, and words such counts as text. CountDays walks the reads once beside the ends
 * from WholeWindowEnds and loads only those windows to test their values.
 */
#include "analysis/DayRule.h"

#include <memory>

#include "analysis/FiniteValues.h"

DayRefusal WindowRefusal(const AnalData& window) {
  return AllFinite(window) ? DayRefusal::None : DayRefusal::ValuesTooLarge;
}

CountedDays CountDays(const std::vector<MarketRead>& reads) {
  CountedDays counted;
  const std::vector<std::size_t> whole = WholeWindowEnds(reads);
  auto window = std::make_unique<AnalData>();
  std::size_t next = 0;  // the next whole window in `whole`
  for (std::size_t j = 0; j < reads.size(); ++j) {
    if (!reads[j].endsLine) continue;
    // The cursor moves only on a match, so `whole` must ascend; an entry passed over would hold
    // back all later ones.
    if (next < whole.size() && whole[next] == j) {
      ++next;
      LoadWindow(reads, j, *window);
      if (WindowRefusal(*window) == DayRefusal::None)
        counted.ends.push_back(j);
      else
        counted.tooLarge.push_back(j);
    } else if (j + 1 < kMaxDataRows) {
      // Fewer than kMaxDataRows reads exist up to j, so no window can be full yet.
      ++counted.leftOut.notEnoughData;
    } else {
      ++counted.leftOut.unreadableLine;
    }
  }
  counted.leftOut.valuesTooLarge = counted.tooLarge.size();
  return counted;
}

std::string LeftOutText(const DaysLeftOut& leftOut) {
  if (!leftOut.Any()) return {};
  const auto days = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " day" : " days"); };
  std::string text = days(leftOut.Count()) + " left out:";
  std::string separator = " ";
  const auto add = [&](std::size_t count, const char* why) {
    if (count == 0) return;
    text += separator + std::to_string(count) + why;
    // Zero counts return earlier, so the first reason shown gets no comma.
    separator = ", ";
  };
  add(leftOut.unreadableLine, " whose window holds a line that cannot be read");
  add(leftOut.valuesTooLarge, " whose window holds values too large to analyse");
  add(leftOut.nextLeftOut, " whose next day is left out");
  add(leftOut.neuralNotFinite, " whose neural price is not finite");
  return text;
}
