#pragma once
// What went wrong in a step of the program, as a value: its kind, the file it concerns, the
// system's reason and the line where they apply. The loaders, readers and writers return their
// problems with their result; each front end shows them its own way (the desktop program as
// message boxes, orvant-cli as lines on standard error and in its JSON).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A new kind takes a text in the table of Problem.cpp, in the same order.
enum class ProblemKind {
  Refused,              // a refusal in its own words: the detail is the whole text
  FileNotFound,         // a market file that cannot be opened
  InsufficientData,     // a market file of too few lines; the detail says how few, or that none is a bar
  NotPreprocessed,      // Run Neural Nets before PreProcess Data
  NetFileUnreadable,    // a network file missing, cut short or with a line it cannot read; the detail
                        // names the directory and what makes the file
  ReportNotWritten,     // a report file that could not be written; for a whole output directory that
                        // refuses them, the detail tells the directory, the reason, the count, the remedy
  NoMarketSelected,     // the daily entry without a market
  ImproperFileName,     // the daily entry's market file cannot be opened
  BeforeWindow,         // a new bar older than the market file's window
  MarketHoldsNul,       // a market file the daily entry would damage: a NUL byte
  MarketDataAfterEnd,   // ... data after a Ctrl-Z
  MarketReadCut,        // ... a file that could not be read whole
  MarketNotWritten,     // the daily entry's rewrite failed; the detail is the system's reason
  MarketBeingChanged,   // another program holds the market file's lock
  MarketWindowDamaged,  // a window line the daily entry would damage; the detail names the line
  NewBarRefused,        // a new bar the market file would not take; the detail says why
  ValuesTooLarge,       // a market whose matrix holds a value that is not finite
  ReportWouldReplace,   // a selected market file a report would replace; the detail names the market
  FileNotRead,          // a file that could not be opened or read; the detail is the reason
  FileTooLarge,         // a file larger than its reader takes; the detail says how large is too large
  FileNotWritten,       // a file that could not be written (the old one kept); the detail is the reason
  CsvNotImported,       // a CSV file of which nothing can be converted; the detail says why, at `line`
  CsvRowLeftOut,        // a row of a CSV file left out; the detail is the kind of fault ("a missing price")
  CsvRowBeforeCentury,  // a row of a CSV file before the century its market file keeps; the detail: "2000"
  Last = CsvRowBeforeCentury,
};

struct Problem {
  Problem() = default;
  explicit Problem(ProblemKind kind, std::string file = {}, std::string detail = {}, int line = 0)
      : kind(kind), file(std::move(file)), detail(std::move(detail)), line(line) {}

  ProblemKind kind = ProblemKind::Refused;
  std::string file;    // the file as the program names it in its directory; empty where none
  std::string detail;  // the reason the text holds, where it holds one
  int line = 0;        // the line of the file, from 1; 0 where no line applies
  // The system's reason in its own words, where a system call failed and the text holds no
  // detail: it follows the text in parentheses ("File name not found. (Too many open files)").
  std::string reason;
};

using Problems = std::vector<Problem>;

// Whether the error `code` (errno) is a limit of the system rather than a fault of the file: too
// many open files (in the program or the system), no memory, the file size limit, a name too
// long, a read-only file system, a disk quota. Such a reason is always told: without it, a text
// such as "File name not found." would mislead.
bool IsLimitError(int code);

// `problem` with the system's reason for the error `code` when that is a limit.
Problem WithSystemReason(Problem problem, int code);

// A refusal in its own words, about no file.
Problem Refusal(std::string_view text);

// The message of a problem, in the words the program has always used.
std::string ProblemText(const Problem& problem);

// Whether ProblemText already names the problem's file.
bool TextNamesFile(const Problem& problem);

// The problem as one line of text: "FILE: text", or the text alone where it names its file or
// the problem concerns none.
std::string ProblemLine(const Problem& problem);

// The texts of `problems`, in order.
std::vector<std::string> ProblemTexts(const Problems& problems);
