// orvant-cli sample: writes a ready workspace of made-up markets with trained networks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "analysis/NetTraining.h"
#include "app/cli/Commands.h"
#include "app/cli/OptionParser.h"
#include "app/cli/TrainingReport.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "marketdata/SyntheticMarkets.h"
#include "platform/console/ConsolePlatform.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char kUsage[] =
    "usage: orvant-cli sample DIR\n"
    "\n"
    "Writes a ready workspace into DIR, which must be new or empty:\n"
    "  DIR/data         six made-up markets of three years of daily bars each\n"
    "  DIR/nets         their networks, trained as 'orvant-cli train' does (seed 1)\n"
    "  DIR/out          the output directory of the report files, empty\n"
    "  DIR/ORVNT15.PTH  the paths file naming these three directories by absolute\n"
    "                   paths; start the desktop program in DIR to use them\n"
    "The workspace is the same every time. The markets are made up: trends and\n"
    "ranges, volatility that comes in clusters, a pair that moves together and a\n"
    "market that moves against it, prices from about 1 to about 4700.\n"
    "\n"
    "Exit status: 0 when the workspace was written, 1 when it could not be,\n"
    "2 on a usage error.\n";

int Usage(const std::string& problem) { return TryHelpUsageError("sample", problem); }

int Fail(const std::string& problem) {
  std::fprintf(stderr, "orvant-cli sample: %s\n", problem.c_str());
  return kExitRefused;
}

// `text` with the absolute workspace directory `dir` written as the user gave it.
std::string ShownAsGiven(std::string text, const fs::path& dir, const fs::path& shown) {
  const std::string absolute = dir.string();
  if (const std::size_t at = text.find(absolute); at != std::string::npos) {
    std::string given = shown.string();
    while (given.size() > 1 && given.back() == '/') given.pop_back();
    text.replace(at, absolute.size(), given);
  }
  return text;
}

// What a sample that stopped before its end leaves in DIR: its three directories, in data only
// sample market files exactly as the sample writes them, in nets only their network files, out
// empty, temporaries anywhere, and no paths file (the sample writes it last). A retry takes such
// a directory as its own; anything else in it may be the user's and is never written over.
bool HoldsOnlyAnUnfinishedSample(const fs::path& dir) {
  std::error_code ec;
  std::set<std::string> markets, nets;
  std::map<std::string, std::string> texts;
  for (const SyntheticMarket& market : SampleMarkets()) {
    texts[market.fileName] = MarketFileText(market.bars);
    nets.insert(market.fileName.substr(0, market.fileName.find('.')) + ".NET");
  }
  const auto only = [&](const fs::path& sub, const auto& accepted) {
    for (const fs::directory_entry& entry : fs::directory_iterator(sub, ec)) {
      const std::string name = entry.path().filename().string();
      if (IsTemporaryName(name) && entry.is_regular_file(ec)) continue;
      if (!entry.is_regular_file(ec) || entry.is_symlink(ec) || !accepted(entry.path(), name)) return false;
    }
    return !ec;
  };
  const auto isSubdirectory = [&](const fs::path&, const std::string& name) {
    return (name == "data" || name == "nets" || name == "out");
  };
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!isSubdirectory(entry.path(), name) || entry.is_symlink(ec) || !entry.is_directory(ec)) return false;
  }
  if (ec) return false;
  return only(dir / "data",
              [&](const fs::path& path, const std::string& name) {
                const auto text = texts.find(name);
                return text != texts.end() && FileText(path) == text->second;
              }) &&
         only(dir / "nets", [&](const fs::path&, const std::string& name) { return nets.count(name) != 0; }) &&
         only(dir / "out", [](const fs::path&, const std::string&) { return false; });
}

// The workspace directory and its three subdirectories; empty when it is ready, else why not.
// `shown` is DIR as the user wrote it, for the messages.
std::string MakeDirectories(const fs::path& dir, const fs::path& shown) {
  std::error_code ec;
  if (fs::exists(dir, ec) &&
      !(fs::is_directory(dir, ec) && (fs::is_empty(dir, ec) || HoldsOnlyAnUnfinishedSample(dir))))
    return shown.string() + " is not an empty directory; nothing was written";
  for (const char* sub : {"data", "nets", "out"}) {
    fs::create_directories(dir / sub, ec);
    if (ec) return (shown / sub).string() + ": cannot make the directory: " + ec.message();
  }
  return {};
}

}  // namespace

int SampleCommand(const Args& given) {
  if (given.size() == 1 && (given[0] == "--help" || given[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  // "--" ends the options: the name after it is the directory whatever it looks like.
  const bool optionsEnded = !given.empty() && given[0] == "--";
  const Args args(given.begin() + (optionsEnded ? 1 : 0), given.end());
  if (args.size() != 1 || args[0].empty() || (!optionsEnded && args[0].rfind("--", 0) == 0))
    return Usage("expected one directory DIR");
  std::error_code ec;
  const fs::path dir = fs::absolute(args[0], ec).lexically_normal();
  if (ec) return Fail("cannot resolve '" + args[0] + "'");
  const fs::path shown = fs::path(args[0]).lexically_normal();
  if (const std::string problem = MakeDirectories(dir, shown); !problem.empty()) return Fail(problem);

  PathsData paths;
  paths.dataDir = (dir / "data").string();
  paths.outputDir = (dir / "out").string();
  paths.netsDir = (dir / "nets").string();
  if (const std::optional<Problem> problem = WriteSampleMarkets(paths.dataDir))
    return Fail(ShownAsGiven("could not write " + problem->file + ": " + problem->detail, dir, shown));

  ProgramState state;
  ConsolePlatform platform;
  TWindow owner(state, platform, std::string(kDefaultCaption));
  for (const SyntheticMarket& market : SampleMarkets()) {
    std::printf("%s: %s\n", market.fileName.c_str(), market.about.c_str());
    const MarketTraining training = TrainMarket(paths.dataDir, paths.netsDir, market.fileName, TrainingOptions{});
    owner.ShowProblems(training.problems);
    if (!training.ok) return Fail(market.fileName + ": " + training.message);
    std::fputs(TrainingSummary(market.fileName, training).c_str(), stdout);
    std::fflush(stdout);
  }
  const std::string pathsFile = (dir / "ORVNT15.PTH").string();
  if (const std::optional<Problem> problem = ReplaceFile(pathsFile, PathsFileContent(paths), SyncPolicy::Synced))
    return Fail("could not write " + (shown / "ORVNT15.PTH").string() + ": " + problem->detail);
  std::printf("Workspace ready in %s: data, nets, out and ORVNT15.PTH.\n", shown.c_str());
  return kExitOk;
}
