#pragma once
// The read-merge-write of one market file, shared by every writer that merges bars into a file
// the user keeps (the daily entry, the update): the file's writer lock from the read to the
// rename, the file read whole in reads of 79 characters, a merge over what was read, and the one
// safe replacement, synced to the disk.
//
// The reads before the last 60 (the head) are held as read; the rest (the window) is read as
// bars and blank lines. A file a rewrite would damage is refused before any merge: a window line
// longer than 78 characters (the reads would cut it), a window line that is not a bar (a
// heading, text, fields separated by commas), a NUL byte, data after a Ctrl-Z, a file that could
// not be read whole. The new file is written to a temporary file in the directory, synced and
// renamed over the old one, so that a failure at any step leaves the market file exactly as it
// was.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Problem.h"
#include "base/Records.h"

// One line of the window, as read.
struct WindowLine {
  std::string text;         // without its line feed
  bool lineFeed = false;    // whether a line feed ended it
  DataList* bar = nullptr;  // the bar it holds; null for a blank line
  std::string extra;        // what follows the fifth field (a volume column), as read
};

// The market file as a rewrite sees it.
struct MarketFileText {
  std::string head;                // the reads before the window, as read (carriage returns dropped)
  int headLines = 0;               // the lines the head holds
  std::vector<WindowLine> window;  // the window's lines: bars and blank lines
  std::deque<DataList> bars;       // the window's bars, linked in file order; a deque keeps their addresses
};

// What a merge makes of the file it was given.
struct MergedFile {
  bool write = false;   // whether the file is replaced by `content`
  std::string content;  // the new file, CR LF line ends
  Problems refusals;    // why the merge refused the file; nothing is written then
};

using MarketMerge = std::function<MergedFile(MarketFileText& file)>;

enum class RewriteOutcome {
  Written,      // the file holds the merge's content
  Unchanged,    // the merge wrote nothing (nothing to change, or a trial run)
  Busy,         // another writer kept the file locked for the whole wait
  NotOpened,    // the file could not be opened (missing, a directory, a device...)
  Unreadable,   // the file holds what a rewrite would lose
  Refused,      // the merge refused the file
  WriteFailed,  // the new file could not be put in place; the old one is unchanged
};

struct RewriteResult {
  RewriteOutcome outcome = RewriteOutcome::Unchanged;
  Problems problems;  // why, for every outcome but Written and Unchanged, about the file
};

// Rewrites the market file `name` (relative to the current directory, or absolute) through
// `merge`. NotOpened carries ImproperFileName with the detail "NAME: reason"; the other refusals carry the market-file
// kinds (MarketBeingChanged, MarketHoldsNul, MarketDataAfterEnd, MarketReadCut, MarketWindowDamaged, MarketNotWritten)
// or the merge's own. `shown` names the file in problems (`name` when empty).
RewriteResult RewriteMarketFile(const std::string& name, const MarketMerge& merge, const std::string& shown = {});

// `text` with every line feed written as CR LF, appended to `out`: the line ends of the
// program's text files.
void AppendCrLf(std::string& out, std::string_view text);

// The content of a rewritten file, line by line, with CR LF line ends. A line written without
// its line end (the last line of a file that had none) gets one when another line follows it.
class RewrittenText {
 public:
  explicit RewrittenText(std::size_t expectedSize = 0) { content_.reserve(expectedSize); }
  // Text as read (carriage returns dropped), such as the head.
  void Head(std::string_view text) { AppendCrLf(content_, text); }
  void Line(std::string_view text, bool lineEnd = true) {
    if (open_) content_ += "\r\n";
    content_ += text;
    if (lineEnd) content_ += "\r\n";
    open_ = !lineEnd;
  }
  std::string Take() { return std::move(content_); }

 private:
  std::string content_;
  bool open_ = false;  // the last line written has no line end yet
};
