#pragma once
// Loading the market files of the market list into the analysis list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Problem.h"

struct ProgramState;
struct AnalData;
class DosTextReader;

// A read of a market file takes at most this many characters; a longer line is read in pieces,
// each counted as a line of its own.
constexpr std::size_t kMarketReadChars = 80;
// A market file needs at least this many reads (48 lines ending with a line feed, and the read
// that meets the end of the file).
constexpr std::int64_t kMinMarketReads = 49;

// How a market file is read up to its window. Fast: one scan counts the reads and remembers
// where the last of them began, then the window is read from there; with more than one thread
// and a data path that is empty or absolute, worker threads read the files a batch ahead (into
// buffers of their own) while the calling thread notes the problems and builds the lists in
// order. Plain: count, rewind, read past every read before the window, one file after the
// other. Both give the same records and problems; the plain way is kept as the reference.
enum class MarketLoadWay { Fast, Plain };

// What is done to a record once its rows are loaded (the indicators of PreProcess Data): on the
// worker threads when the files are read ahead, so it may touch nothing but the record.
using LoadedRecordStep = void (*)(AnalData& record);

// The loading half of PreProcess Data: every market of the market list is read into a new
// analysis record; a missing or too short file leaves the market list, and its problem
// (FileNotFound, InsufficientData, with the file's name as the market list holds it) is
// returned, in the order of the market list. The data directory is left current. `threads` 0
// is one per core.
Problems LoadMarketFiles(ProgramState& state, MarketLoadWay way = MarketLoadWay::Fast, unsigned threads = 0,
                         LoadedRecordStep then = nullptr);

// The counting pass: the number of reads up to and including the one that meets the end of the
// file (L + 1 for L lines ending with a line feed, L when the last one has none).
std::int64_t CountMarketReads(DosTextReader& reader);

// A field of a market file line as a number: leading white space, an optional sign, digits with
// an optional decimal point, an optional exponent; reading stops at the first character that
// cannot continue the number, and a field that does not begin with one reads as 0.
double ReadMarketField(std::string_view field);

// Judges one read of a market file and stores it into `row` (23 cells) when it is accepted:
// the date, the four prices x 32, and the indicator cells cleared. A refused line may leave
// some cells written, with the row's date 0. True when the line was accepted.
bool StoreMarketLine(std::string_view text, float* row);

// One read of the row loop: a read of fewer than 5 characters (its line feed included) is
// passed over; any other is judged by StoreMarketLine. True when it became a row.
bool StoreMarketRead(std::string_view text, float* row);
