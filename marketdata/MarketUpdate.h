#pragma once
// The update of the market files of a data directory, for orvant-cli update and for the
// desktop's Data > Update Markets...: each market's source found (PriceSources.h), its bars
// read (a CSV file of a folder, or the answer of an address), and merged into its file
// (UpdateMerge.h). Markets are worked on by a few threads, each market by one of them; a
// market that fails leaves its file as it was and the others go on.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/Problem.h"
#include "marketdata/HttpFetch.h"
#include "marketdata/UpdateMerge.h"

struct UpdateSettings {
  std::string folder;           // a folder of CSV exports (--from), or empty
  std::string addressTemplate;  // the address template for symbols (--url), or empty
  UpdateOptions options;
  CsvReadOptions csv;  // how the CSV texts are read: the order of day and month when no date tells it
  FetchLimits limits;
  unsigned concurrent = 4;  // the most markets worked on at a time (requests at a time)
};

struct MarketResult {
  std::string file;    // the market file's name: SILVER.DAT
  std::string market;  // SILVER
  std::string source;  // the source as messages show it: a symbol, a file, an address with {env:NAME}
  bool failed = false;
  std::string failure;  // when failed: the whole message, naming the market, its source and the file
  UpdatePlan plan;
  bool written = false;  // the file was replaced
};

struct UpdateRun {
  std::vector<MarketResult> markets;  // in the order asked for; those after a cancel are missing
  Problems problems;                  // about the sources file and the data directory
  bool cancelled = false;
  bool Failed() const;  // a problem, or a market that failed
};

// The market files of `dataDir`: its regular files whose name ends with ".DAT" in any letter
// case, by name. `named` (market names or file names, any letter case) picks some of them; a
// name that is none of them is a problem.
std::vector<std::string> MarketFilesOf(const std::string& dataDir, const std::vector<std::string>& named,
                                       Problems& problems);

// Called once per market when its work ends, from the thread that did it, one call at a time.
using MarketDone = std::function<void(std::size_t index, const MarketResult& result)>;

// Updates the market files `files` of `dataDir`. `cancel`, when set during the run, lets the
// markets at work end and starts no other.
UpdateRun UpdateMarkets(const std::string& dataDir, const std::vector<std::string>& files,
                        const UpdateSettings& settings, const MarketDone& done = {},
                        const std::atomic<bool>* cancel = nullptr);

// What a market's update did, in one line: "SILVER.DAT: 3 new bars, 230912 to 230914",
// "CRUDE.DAT: up to date", "DJIA.DAT: 230911 differs (file 34576.6 ..., source 34580.1 ...),
// kept", or the failure.
std::string ResultLine(const MarketResult& result, bool dryRun);

// How many differences a line shows before it only counts them.
constexpr std::size_t kDifferencesShown = 3;
