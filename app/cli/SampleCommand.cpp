// orvant-cli sample: writes a ready workspace of made-up markets with trained networks.
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/NetTraining.h"
#include "app/cli/Commands.h"
#include "app/cli/TrainingReport.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "marketdata/SyntheticMarkets.h"
#include "platform/console/ConsolePlatform.h"

namespace fs = std::filesystem;

namespace {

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

int Usage(const std::string& problem) {
  std::fprintf(stderr, "orvant-cli sample: %s\nTry 'orvant-cli sample --help'.\n", problem.c_str());
  return kExitUsage;
}

int Fail(const std::string& problem) {
  std::fprintf(stderr, "orvant-cli sample: %s\n", problem.c_str());
  return kExitRefused;
}

// The workspace directory and its three subdirectories; empty when it is ready, else why not.
std::string MakeDirectories(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec)))
    return dir.string() + " is not an empty directory; nothing was written";
  for (const char* sub : {"data", "nets", "out"}) {
    fs::create_directories(dir / sub, ec);
    if (ec) return (dir / sub).string() + ": cannot make the directory: " + ec.message();
  }
  return {};
}

}  // namespace

int SampleCommand(const Args& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0) return Usage("expected one directory DIR");
  std::error_code ec;
  const fs::path dir = fs::absolute(args[0], ec).lexically_normal();
  if (ec) return Fail("cannot resolve '" + args[0] + "'");
  if (const std::string problem = MakeDirectories(dir); !problem.empty()) return Fail(problem);

  PathsData paths;
  paths.dataDir = (dir / "data").string();
  paths.outputDir = (dir / "out").string();
  paths.netsDir = (dir / "nets").string();
  if (const std::optional<Problem> problem = WriteSampleMarkets(paths.dataDir))
    return Fail("could not write " + problem->file + ": " + problem->detail);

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
    return Fail("could not write " + pathsFile + ": " + problem->detail);
  std::printf("Workspace ready in %s: data, nets, out and ORVNT15.PTH.\n", dir.c_str());
  return kExitOk;
}
