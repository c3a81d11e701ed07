/*
 * Brings market files up to date from outside prices and words the outcome. UpdateMarkets first
 * checks the sources file, the folder and the address template, and stops there if one is refused.
 * Its workers then take indexes from a shared counter, and a MarketWork for each worker carries
 * one market at a time through source, text, bars and merge. Finished results are stored under one
 * lock, which also covers the caller's callback. MarketFilesOf yields names that can be passed as
 * the list to update, and ResultLine turns a result into its message.
 */
#include "marketdata/MarketUpdate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "marketdata/CsvImport.h"
#include "marketdata/CsvText.h"
#include "marketdata/PriceSources.h"

namespace {

std::string Upper(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
  // can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsMarketFileName(const std::string& name) {
  // The length test comes first so that the subtraction cannot wrap, and it leaves out a file
  // named just ".DAT".
  return name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".DAT";
}

std::string Join(const std::string& dir, const std::string& file) {
  return (std::filesystem::path(dir) / file).string();
}

// What the rewrite said, in a market's line.
std::string RewriteText(const Problems& problems) {
  std::string text;
  for (const Problem& problem : problems) {
    // An ImproperFileName problem carries "NAME: reason" as its detail, so the text becomes "could
    // not open NAME: reason."; other kinds use their standard wording.
    const std::string one = problem.kind == ProblemKind::ImproperFileName && !problem.detail.empty()
                                ? "could not open " + problem.detail + "."
                                : ProblemText(problem);
    text += (text.empty() ? "" : " ") + one;
  }
  return text;
}

// One market's work, on one thread.
class MarketWork {
 public:
  // Except for the folder, which is a pointer and may be null, the arguments are kept as
  // references, so they must outlive this object. The worker in UpdateMarkets meets this by
  // building it from variables that last until the threads are joined.
  MarketWork(const std::string& dataDir, const SourcesFile& sources, const FolderFiles* folder,
             const UpdateSettings& settings, HttpFetcher& fetcher)
      : dataDir_(dataDir), sources_(sources), folder_(folder), settings_(settings), fetcher_(fetcher) {}

  // Takes one market from its name to its result. Each step that fails returns at once with the
  // failure filled in, and the market file is touched only by UpdateMarketFile, after the source
  // has been read without a refusal.
  MarketResult Run(const std::string& file) {
    MarketResult result;
    result.file = file;
    result.market = MarketNameOf(file);
    const SourceEntry entry = SourceOf(sources_, result.market);
    result.source = entry.value;
    std::string text;
    // SourceText has already written the failure into the result when it returns false.
    if (!SourceText(entry, result, text)) return result;
    const SourceBars bars = ReadSourceBars(text, result.source, settings_.csv);
    if (!bars.refusal.empty()) return Fail(result, bars.refusal);
    const FileUpdate update = UpdateMarketFile(Join(dataDir_, file), file, bars.bars, settings_.options);
    // The plan is kept before the problems are looked at, so a failed result carries it too.
    result.plan = update.plan;
    if (!update.problems.empty()) {
      result.failed = true;
      result.failure = result.market + " (" + result.source + "): " + RewriteText(update.problems);
      // The rewrite's own text may already say that the file was not changed; the sentence is
      // added only when it does not, so the message never says it twice.
      if (result.failure.find("not changed") == std::string::npos) result.failure += " " + file + " was not changed.";
      return result;
    }
    result.written = update.outcome == RewriteOutcome::Written;
    return result;
  }

 private:
  // Builds the message for failures met before the merge, when the market file has not been
  // touched. It reads result.source, so callers set the source to what the user should see before
  // calling it.
  MarketResult& Fail(MarketResult& result, const std::string& why) {
    result.failed = true;
    result.failure = result.market + " (" + result.source + "): " + why + "; " + result.file + " was not changed.";
    return result;
  }

  // Gets the source's text from the web or from the folder. An address entry is fetched even when
  // a folder is given, a file entry is never fetched, and a symbol uses the folder first and the
  // address template only without one.
  bool SourceText(const SourceEntry& entry, MarketResult& result, std::string& text) {
    const bool address = entry.kind == SourceKind::Address ||
                         (entry.kind == SourceKind::Symbol && folder_ == nullptr && !settings_.addressTemplate.empty());
    if (address) return FetchText(entry, result, text);
    // What arrives here without a folder is either a file entry or a symbol with no template to
    // put it in, hence the two messages.
    if (folder_ == nullptr) {
      Fail(result, entry.kind == SourceKind::File
                       ? "its source is a file of a folder: give the folder with --from"
                       : "no source: give a folder (--from) or an address template (--url), or an address in " +
                             std::string(kSourcesFileName));
      return false;
    }
    const std::string name = entry.kind == SourceKind::File ? entry.value : entry.value + ".csv";
    // The name looked for is set first, so that a failed search names it; once found, the file's
    // real spelling takes its place, as the search ignores letter case.
    result.source = name;
    const std::string found = folder_->Find(name);
    if (found.empty()) {
      Fail(result, "there is no file " + name + " in " + settings_.folder);
      return false;
    }
    result.source = found;
    if (const std::optional<Problem> problem = ReadCsvFile(Join(settings_.folder, found), text)) {
      Fail(result, "could not read " + Join(settings_.folder, found) + ": " + problem->detail);
      return false;
    }
    return true;
  }

  // An entry with its own address has {symbol} replaced by the market's name; with the shared
  // template, the entry's value is the symbol.
  bool FetchText(const SourceEntry& entry, MarketResult& result, std::string& text) {
    const bool own = entry.kind == SourceKind::Address;
    const ExpandedAddress address =
        ExpandAddress(own ? entry.value : settings_.addressTemplate, own ? result.market : entry.value);
    // Messages show the form that keeps {env:NAME} in place of the variable's value. It is empty
    // when the address was refused at its start, and then the entry's text stands in.
    if (own) result.source = address.shown.empty() ? entry.value : address.shown;
    if (!address.refusal.empty()) {
      Fail(result, address.refusal);
      return false;
    }
    FetchAnswer answer = fetcher_.Fetch(address.address);
    if (!answer.ok) {
      Fail(result, answer.failure);
      return false;
    }
    text = std::move(answer.body);
    return true;
  }

  const std::string& dataDir_;
  const SourcesFile& sources_;
  // Null when no folder was given. Workers share the one listing without a lock, since Find only
  // reads it.
  const FolderFiles* folder_;
  const UpdateSettings& settings_;
  HttpFetcher& fetcher_;
};

// Needs at least one date, as it takes the first and the last; ResultLine checks for an empty list
// before calling.
std::string DateSpan(const std::vector<std::uint32_t>& dates) {
  if (dates.size() == 1) return std::to_string(dates.front());
  return std::to_string(dates.front()) + " to " + std::to_string(dates.back());
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string DifferenceText(const DayDifference& difference) {
  return "(file " + difference.file + ", source " + difference.source + ")";
}

}  // namespace

bool UpdateRun::Failed() const {
  return !problems.empty() ||
         std::any_of(markets.begin(), markets.end(), [](const MarketResult& m) { return m.failed; });
}

std::vector<std::string> MarketFilesOf(const std::string& dataDir, const std::vector<std::string>& named,
                                       Problems& problems) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    problems.push_back(Refusal("The data directory " + dataDir + " is not a directory."));
    return files;
  }
  // The error-code forms keep the loop from throwing on a listing error: such an error ends the
  // loop and is reported below, next to the names gathered so far.
  for (std::filesystem::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A separate error code, so that one entry whose type cannot be read is skipped without ending
    // the listing.
    std::error_code typeError;
    if (IsMarketFileName(name) && it->is_regular_file(typeError)) files.push_back(name);
  }
  if (ec) problems.push_back(Refusal("The data directory " + dataDir + " cannot be listed: " + ec.message() + "."));
  std::sort(files.begin(), files.end());
  if (named.empty()) return files;
  // The picks follow the order of `named`, not the sorted order, and a file asked for twice is
  // taken once: "silver" and "SILVER.DAT" together give one SILVER.DAT.
  std::vector<std::string> picked;
  for (const std::string& name : named) {
    const std::string wanted = MarketNameOf(name);
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const std::string& f) { return f == name || MarketNameOf(f) == wanted; });
    if (found == files.end())
      problems.push_back(Refusal("There is no market file " + name + " in " + dataDir + "."));
    else if (std::find(picked.begin(), picked.end(), *found) == picked.end())
      picked.push_back(*found);
  }
  return picked;
}

UpdateRun UpdateMarkets(const std::string& dataDir, const std::vector<std::string>& files,
                        const UpdateSettings& settings, const MarketDone& done, const std::atomic<bool>* cancel) {
  UpdateRun run;
  const SourcesFile sources = ReadSourcesFile(dataDir);
  run.problems = sources.problems;
  // A line of the sources file that cannot be read may be the one of any market: none is started.
  if (!run.problems.empty()) return run;
  // Stays null without a folder, which is how MarketWork knows that none was given.
  std::unique_ptr<FolderFiles> folder;
  if (!settings.folder.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(settings.folder, ec)) {
      run.problems.push_back(Refusal("The folder " + settings.folder + " is not a directory."));
      return run;
    }
    folder = std::make_unique<FolderFiles>(settings.folder);
  }
  if (!settings.addressTemplate.empty())
    if (std::string refusal = AddressSchemeRefusal(settings.addressTemplate); !refusal.empty()) {
      run.problems.push_back(Refusal("The address template " + settings.addressTemplate + ": " + refusal + "."));
      return run;
    }
  // Sized before the threads start, so each result goes to the place of its index and the order
  // asked for survives whatever order the work ends in.
  std::vector<MarketResult> results(files.size());
  std::vector<char> finished(files.size(), 0);
  std::atomic<std::size_t> next{0};
  std::mutex report;
  // One object for the run, handed to each worker's fetcher, so that the pause set for a host is
  // kept across threads and not by each thread alone.
  HostTurns turns(settings.limits.hostPause);
  const auto worker = [&] {
    HttpFetcher fetcher(settings.limits, turns);
    MarketWork work(dataDir, sources, folder.get(), settings, fetcher);
    for (;;) {
      // Cancel is looked at before an index is taken, so a market once taken is always carried to
      // its end.
      if (cancel != nullptr && cancel->load()) return;
      // The atomic increment gives each index to one worker only.
      const std::size_t index = next++;
      if (index >= files.size()) return;
      MarketResult result = work.Run(files[index]);
      // Taken after the work, so markets run side by side; it is held through the callback, which
      // therefore must not wait for another market to finish.
      std::lock_guard lock(report);
      results[index] = std::move(result);
      finished[index] = 1;
      if (done) done(index, results[index]);
    }
  };
  // The calling thread is one of the workers: with 4 allowed and 10 files, 3 threads are started
  // beside it. With no files the count is still 1, and that worker returns at once.
  const unsigned threads = std::max(1u, std::min<unsigned>(settings.concurrent, static_cast<unsigned>(files.size())));
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  // An index without a result can only come from a cancel, so a cancel that arrives after the last
  // market was taken does not mark the run as cancelled.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (finished[i])
      run.markets.push_back(std::move(results[i]));
    else
      run.cancelled = true;
  return run;
}

std::string ResultLine(const MarketResult& result, bool dryRun) {
  if (result.failed) return result.failure;
  const UpdatePlan& plan = result.plan;
  std::vector<std::string> parts;
  if (!plan.appended.empty())
    parts.push_back(Count(plan.appended.size(), "new bar, ", "new bars, ") + DateSpan(plan.appended));
  if (!plan.inserted.empty())
    parts.push_back(Count(plan.inserted.size(), "missing day filled, ", "missing days filled, ") +
                    DateSpan(plan.inserted));
  const std::string fate = plan.replaced ? "replaced" : "kept";
  if (plan.differences.size() == 1) {
    const DayDifference& d = plan.differences.front();
    parts.push_back(std::to_string(d.date) + " differs " + DifferenceText(d) + ", " + fate);
  } else if (!plan.differences.empty()) {
    std::string part = std::to_string(plan.differences.size()) + " days differ, " + fate + ": ";
    // With 5 differences, three are written out and the line ends in "and 2 more".
    const std::size_t shown = std::min(kDifferencesShown, plan.differences.size());
    for (std::size_t i = 0; i < shown; ++i)
      part +=
          (i > 0 ? ", " : "") + std::to_string(plan.differences[i].date) + " " + DifferenceText(plan.differences[i]);
    if (plan.differences.size() > shown) part += " and " + std::to_string(plan.differences.size() - shown) + " more";
    parts.push_back(part);
  }
  if (plan.beforeFirst > 0)
    parts.push_back(Count(plan.beforeFirst, "source day", "source days") + " before the file's first date left out");
  // Days left out before the first date do not count as a change, so "up to date" can stand in
  // front of that remark.
  if (plan.appended.empty() && plan.inserted.empty() && plan.differences.empty())
    parts.insert(parts.begin(), "up to date");
  std::string line = result.file + ": ";
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? "; " : "") + parts[i];
  if (dryRun && plan.Changes()) line += " (dry run: not written)";
  return line;
}
