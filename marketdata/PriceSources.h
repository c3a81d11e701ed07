#pragma once
// Where the update takes each market's new bars from: the sources file of the data directory,
// and the address templates of price sources on the web.
//
// The sources file, `sources.txt` in the data directory, holds one line per market:
//
//     # comments start with '#', also after an entry; blank lines are ignored
//     SILVER   xagusd                                   a symbol
//     CRUDE    crude-daily.csv                          a file of the folder
//     DJIA     https://prices.example/d/{symbol}.csv    an address of its own
//
// The first field is the market's name (its file name before the first ".", any letter case).
// The second is an address template when it holds "://", a file name of the folder when it
// ends with ".csv" or ".txt" (any letter case), and a symbol otherwise. A symbol stands for
// {symbol} in an address and for SYMBOL.csv (any letter case) in a folder. A market the file
// does not name is its own symbol.
//
// An address template is an http:// or https:// address in which {symbol} stands for the
// market's symbol and {env:NAME} for the value of the environment variable NAME (a key of the
// price source, which is so never written in any file). Both are percent-encoded into the
// address, so that they cannot change its form. Messages show the address with {env:NAME}
// as it stands, never its value.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Problem.h"

// The sources file's name in the data directory.
constexpr std::string_view kSourcesFileName = "sources.txt";

enum class SourceKind {
  Symbol,   // the market's symbol
  File,     // a file of the folder
  Address,  // an address template of its own
};

struct SourceEntry {
  SourceKind kind = SourceKind::Symbol;
  std::string value;  // the symbol, the file name or the address template
  int line = 0;       // in the sources file, from 1; 0 when the market is its own symbol
};

// The sources file read: entries by market name in upper case.
struct SourcesFile {
  std::map<std::string, SourceEntry> entries;
  Problems problems;  // lines that could not be read, about the sources file, with their line numbers
};

// The sources file's text read; `file` names it in problems. A line of one field, a file name
// with a directory in it, an address of another scheme, a market named twice: problems.
SourcesFile ParseSourcesFile(std::string_view text, const std::string& file);

// The sources file of `dataDir`, or an empty one when there is none; a file that cannot be read
// is a problem.
SourcesFile ReadSourcesFile(const std::string& dataDir);

// A market's name from its file name: the part before the first ".", in upper case.
std::string MarketNameOf(const std::string& fileName);

// What a market's source is: its entry, or its name as its symbol.
SourceEntry SourceOf(const SourcesFile& sources, const std::string& marketName);

// An address template with {symbol} and {env:NAME} put in.
struct ExpandedAddress {
  std::string address;  // what is fetched
  std::string shown;    // what messages show: {env:NAME} as it stands
  std::string refusal;  // why the template cannot be used (an unknown {...}, a missing variable, a scheme)
};
// `environment` looks a variable up (std::getenv by default).
using EnvironmentLookup = std::optional<std::string> (*)(const std::string& name);
ExpandedAddress ExpandAddress(std::string_view addressTemplate, const std::string& symbol,
                              EnvironmentLookup environment = nullptr);

// Why `addressTemplate` is not an http:// or https:// address, or empty.
std::string AddressSchemeRefusal(std::string_view addressTemplate);

// The files of a folder, listed once, found by name in any letter case.
class FolderFiles {
 public:
  explicit FolderFiles(const std::string& dir);
  // The file named `name` in any letter case (the exact case first, else the first by name), or
  // empty when there is none.
  std::string Find(const std::string& name) const;

 private:
  std::map<std::string, std::vector<std::string>> byLowerName_;  // sorted
};
