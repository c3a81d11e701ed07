#pragma once
// The add operation of the daily data entry: merges the bar in NewData into the market file
// MarketName of the data directory and writes the file again.
//
// The file is read with reads of at most 79 characters. The reads before the last 60 (the
// head) are held unchanged; the rest (the window) is parsed into a chain of bars, up to the
// first line that is not a bar; that line and all after it are kept unchanged too and written
// after the bars. The new file is written to a temporary file in the
// data directory, synced and renamed over the old one, so that a failure at any step leaves the
// market file exactly as it was. A file that the rewrite could not reproduce (a NUL byte, data
// after a Ctrl-Z) is refused and left alone.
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
AddResult AddNewData(ProgramState& state, Platform& platform);

// --- The steps, for the tests. ---

// The read size of the daily entry: 79 characters, line feed included.
constexpr std::size_t kDailyReadSize = 79;
// The last reads of a file that make its window.
constexpr int kWindowReads = 60;

// One window line as a bar, or false when it stops the parsing (fewer than 10 characters or
// fewer than five fields). Fields are separated by blanks and line feeds only.
bool ParseWindowLine(std::string_view text, DataList& bar);

// One bar as the rewrite writes it, with its CR LF line end.
std::string BarLine(const DataList& bar);

// Merges `bar` into the chain from `first` (`first` becomes `bar` when the chain is empty): the
// bar of the same date takes its prices, or `bar` is linked in before the first later bar or
// after the last. `bar` stays owned by the caller, also when it is linked into the chain.
AddOutcome MergeBar(DataList*& first, DataList& bar);
