#pragma once
// The update of a market file from a source of daily bars (a CSV export, a price source's
// answer): the source's bars merged into the file by the update's own rules.
//
// * New days: the source's bars after the file's last date are appended, after its last bar.
// * Missing days: a source bar whose date lies inside the file's span and that the file lacks is
//   inserted in date order, before the first later bar.
// * Changed days: a date the file holds whose source bar differs is reported and kept, unless
//   the changed bars are to be replaced. A bar differs when one of its four prices, written with
//   six decimals as the program writes the source's values, is not what the file's field gives
//   when written the same way.
// * Days before the file's first date are history the file never had: they are counted and left
//   out.
// * Every line the update does not change is kept as the daily entry keeps it: as read, with a
//   CR LF line end. A replaced bar keeps its fields after the fifth (a volume column).
// * Every bar the update writes obeys the daily entry's rules for a new bar (NewBar.h); one that
//   does not refuses the whole update of the file. So do dates that do not rise from line to
//   line: market files write the year with two digits, and the merge needs the file's order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Problem.h"
#include "base/Records.h"
#include "marketdata/CsvDailyBars.h"
#include "marketdata/MarketRewrite.h"

// One bar of a source, as the update would write it.
struct SourceBar {
  std::uint32_t date = 0;             // yymmdd
  std::string text;                   // its line as written, without the line end
  std::array<std::string, 4> prices;  // open, high, low and close, six decimals
};

// The bars of a source, oldest first, or why the source cannot be used.
struct SourceBars {
  std::vector<SourceBar> bars;
  std::string refusal;  // empty when the source was read
};

// The bars of a CSV text, read and converted as the CSV import reads and converts a file (its
// header, dates, numbers and century), `file` naming it. Refused: an HTML page, a text the import
// cannot convert (also dates whose order of day and month neither the file nor `options` tells),
// and a text with a row the import cannot read, since the day of that row would be missing
// without a word.
SourceBars ReadSourceBars(std::string_view csv, const std::string& file, const CsvReadOptions& options = {});

// A date the file holds whose source bar differs.
struct DayDifference {
  std::uint32_t date = 0;
  std::string file;    // the file's four prices, as short as they are exact ("34576.6 34600 34500 34590")
  std::string source;  // the source's, the same way
};

struct UpdatePlan {
  std::vector<std::uint32_t> appended;     // dates after the file's last one
  std::vector<std::uint32_t> inserted;     // missing dates inside the file's span
  std::vector<DayDifference> differences;  // in date order
  bool replaced = false;                   // whether the differing bars took the source's prices
  std::size_t beforeFirst = 0;             // source days before the file's first date, left out
  bool Changes() const { return !appended.empty() || !inserted.empty() || (replaced && !differences.empty()); }
};

struct UpdateOptions {
  bool replaceChanged = false;  // differing bars take the source's prices
  bool dryRun = false;          // plan only: nothing is written
};

// The update of `file` by `source`: the plan, and in `content` the new file when the plan changes
// it. A refusal (a bar the file cannot take, dates that do not rise) comes back as its problem
// about `name`, and the plan is then incomplete.
Problems PlanUpdate(const std::string& name, const MarketFileText& file, const std::vector<SourceBar>& source,
                    const UpdateOptions& options, UpdatePlan& plan, std::string* content);

// The whole update of the market file `path`, named `name` in problems: under the file's writer
// lock, read, planned and, when it changes and this is no trial run, safely replaced.
struct FileUpdate {
  RewriteOutcome outcome = RewriteOutcome::Unchanged;
  UpdatePlan plan;
  Problems problems;
};
FileUpdate UpdateMarketFile(const std::string& path, const std::string& name, const std::vector<SourceBar>& source,
                            const UpdateOptions& options);

// A price as the difference shows it: six decimals without the zeros that end them ("34580.1").
std::string ShortPrice(std::string_view sixDecimals);
