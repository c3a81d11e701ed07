#pragma once
// The add operation of the daily data entry: merges the bar in NewData into the market file
// MarketName of the data directory and writes the file again.
//
// The file is read with reads of at most 79 characters. The reads before the last 60 (the
// head) are held unchanged; the rest (the window) is read as bars and blank lines. The merge
// changes only the line of the bar that takes the new prices (keeping its fields after the
// fifth) and adds the new bar's line; every other line is written back as it was read, with a
// CR LF line end. A file the merge would damage is refused and left alone: a window line longer
// than 78 characters (the reads would cut it), a window line that is not a bar (a heading, text,
// fields separated by commas), a NUL byte, data after a Ctrl-Z. So is a new bar that is not a
// day of the calendar with four prices above 0 that fit its range (NewBar.h). The new file is
// written to a temporary file in the data directory, synced and renamed over the old one, so
// that a failure at any step leaves the market file exactly as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Problem.h"
#include "base/Records.h"

struct ProgramState;
class Platform;

enum class AddOutcome {
  NoBar,         // NewData holds no bar: nothing to add
  Replaced,      // the bar of the same date took the new prices
  Inserted,      // the bar went between an earlier and a later one
  Appended,      // the bar follows the last one
  OnlyBar,       // the file held no bar: the new bar is its only one
  NoMarket,      // NoMarketSelected: "No market selected."
  ImproperName,  // ImproperFileName: "Improper file name."
  BeforeWindow,  // BeforeWindow: "New data not within 60 day window."
  Unreadable,    // the file holds what a rewrite would lose, or could not be read whole
  Busy,          // MarketBeingChanged: another program kept the file locked for a read-merge-write
  BadBar,        // NewBarRefused: the new bar is not one the file can take (a date, a price, its line)
  WriteFailed,   // MarketNotWritten: the new file could not be written; the old one is unchanged
};

// Whether the market file took the bar.
inline bool Added(AddOutcome outcome) {
  return outcome == AddOutcome::Replaced || outcome == AddOutcome::Inserted || outcome == AddOutcome::Appended ||
         outcome == AddOutcome::OnlyBar;
}

struct AddResult {
  AddOutcome outcome = AddOutcome::NoBar;
  Problems problems;  // why the file did not take the bar, when it was refused
};

// The whole add operation after the keypad's OK: the wait cursor of `platform`, the reading,
// the merge, the rewrite, the directories, and the release of the bar list and NewData,
// whatever the outcome. A refusal comes back as its problem, about the market file MarketName
// (NoMarketSelected about none), for the caller to show once the file is no longer locked.
// ImproperFileName and BeforeWindow carry in their detail what their text does not say: the
// system's reason, the first date of the window.
AddResult AddNewData(ProgramState& state, Platform& platform);

// --- The steps, for the tests. ---

// The read size of the daily entry: 79 characters, line feed included.
constexpr std::size_t kDailyReadSize = 79;
// The last reads of a file that make its window.
constexpr int kWindowReads = 60;

// One window line as a bar, or false when the line is not one: fewer than 10 characters, fewer
// than five fields (separated by blanks and line feeds only), a first field that is not digits
// (perhaps with a fraction, 930615.0) or a price field that is not a decimal number as a whole.
// `extra`, when given, receives where the fields after the fifth begin.
bool ParseWindowLine(std::string_view text, DataList& bar, std::size_t* extra = nullptr);
// The same judgement, giving only the date of a line that is a bar (its prices not read).
bool WindowLineDate(std::string_view text, std::uint32_t& date, std::size_t* extra = nullptr);

// The message of a new bar the file does not take, from the reason NewBarRefusal gives.
std::string NewBarMessage(const std::string& refusal);

// One bar as the rewrite writes it, with its CR LF line end; BarText without it.
std::string BarLine(const DataList& bar);
std::string BarText(const DataList& bar);

// Merges `bar` into the chain from `first` (`first` becomes `bar` when the chain is empty): the
// bar of the same date takes its prices, or `bar` is linked in before the first later bar or
// after the last. `bar` stays owned by the caller, also when it is linked into the chain.
AddOutcome MergeBar(DataList*& first, DataList& bar);
