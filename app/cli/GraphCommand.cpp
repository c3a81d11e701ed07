// orvant-cli graph: the market graph of one market, or the correlation chart of a pair, painted
// into a picture file (app/cli/GraphPicture.h) after the road of `analyze`. Here: its options.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/CommandOutput.h"
#include "app/cli/Commands.h"
#include "app/cli/GraphPicture.h"
#include "base/CNumbers.h"
#include "reports/GraphSeries.h"

namespace {

// The default sizes named here are set in CheckGraphOptions; the two have to change together.
const char kUsage[] =
    "usage: orvant-cli graph --data DIR --nets DIR --out DIR\n"
    "                        (--market NAME [--series LIST] | --correlation A,B)\n"
    "                        [--size WxH] (--png FILE | --svg FILE | --pdf FILE)\n"
    "                        [--param NAME=VALUE]... FILE...\n"
    "\n"
    "Runs the analysis of `orvant-cli analyze` on the market files FILE... (report files\n"
    "included), then paints a picture of its results, as the desktop program draws them:\n"
    "\n"
    "  --market NAME      the Market Graph of the market NAME (its file name, such as GOLD.DAT,\n"
    "                     or the name without extension), on a plot area of WxH pixels\n"
    "                     (default 640x320)\n"
    "  --series LIST      the series to draw, separated by commas: pdi, ndi, adx, k, momentum,\n"
    "                     rsi, pctr, ma4, ma9, ma18, neural, or all (default: none, only the\n"
    "                     price bars)\n"
    "  --correlation A,B  the Correlation chart of the markets A and B: their directional\n"
    "                     movement bars, names and percent correlation, on a picture of WxH\n"
    "                     pixels (default 640x400)\n"
    "  --size WxH         the size in pixels, each from 16 to 8192\n"
    "  --png FILE, --svg FILE, --pdf FILE\n"
    "                     the picture file to write (one of them), \"-\" for standard output;\n"
    "                     SVG and PDF at 96 dots an inch\n"
    "  --data, --nets, --out, --param, --help\n"
    "                     as for `orvant-cli analyze`\n"
    "\n"
    "It needs no display: Qt's offscreen platform is used unless QT_QPA_PLATFORM says\n"
    "otherwise, with the font DejaVu Sans Mono.\n"
    "\n"
    "Exit status: as `analyze`; 1 also when NAME or the pair was not analysed (then no picture\n"
    "is written) or the picture could not be written; 2 on a usage error.\n";

// The flags of checkBoxData for a series list; what was wrong, empty when every name is known.
std::string ParseSeries(const std::string& list, std::array<unsigned, kSeriesCount>& flags) {
  // Cleared first, so the result depends on the list alone; an empty list leaves no series ticked.
  flags.fill(0);
  std::size_t start = 0;
  // Each turn reads the name from start up to the next comma. For "rsi,adx" start goes 0, 4, 8,
  // and 8 is past the size of 7, which ends the loop. A trailing comma leaves start equal to the
  // size, so an empty name is still looked up; the second test keeps an empty list from being read
  // that way.
  while (start <= list.size() && !list.empty()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    if (name == "all") {
      flags.fill(1);
    } else if (const std::size_t series = FindSeries(name); series < kSeriesCount) {
      flags[series] = 1;
    } else {
      return "unknown series '" + name + "' in --series (known: " + SeriesNames() + ", all)";
    }
    start = comma + 1;
  }
  return {};
}

// Graph's own options, beside those of the road.
std::vector<CliOption> GraphOptionTable(GraphOptions& o) {
  // These takers keep a reference to o, so o must stay in place until the parse is over.
  std::vector<CliOption> options = {ValueOption("--market",
                                                [&o](const std::string& value) {
                                                  o.market = value;
                                                  // Kept apart from the name, so that an option given
                                                  // with an empty value still counts as given when
                                                  // CheckGraphOptions compares them.
                                                  o.marketGiven = true;
                                                  return std::string();
                                                }),
                                    ValueOption("--series",
                                                [&o](const std::string& value) {
                                                  // Only stored here; GraphCommand has ParseSeries
                                                  // read the names after CheckGraphOptions has passed.
                                                  o.series = value;
                                                  o.seriesGiven = true;
                                                  return std::string();
                                                }),
                                    ValueOption("--correlation", [&o](const std::string& value) {
                                      const std::size_t comma = value.find(',');
                                      // Passes one comma with text on both sides: "A,B" has size 3
                                      // and its comma at 1, while ",B", "A," and "A,B,C" are
                                      // refused. A market name that holds a comma therefore cannot
                                      // be given.
                                      if (comma == std::string::npos || comma == 0 || comma + 1 == value.size() ||
                                          value.find(',', comma + 1) != std::string::npos)
                                        return std::string("--correlation needs two market names: A,B");
                                      o.pairA = value.substr(0, comma);
                                      o.pairB = value.substr(comma + 1);
                                      o.correlationGiven = true;
                                      return std::string();
                                    })};
  for (CliOption& option : PictureOptions(o)) options.push_back(std::move(option));
  return options;
}

// Checks the options against one another, which the takers cannot do because options come in any
// order. Returns the first conflict, or fills in the default size and returns an empty text.
std::string CheckGraphOptions(GraphOptions& o, const RoadOptions& road) {
  if (o.marketGiven == o.correlationGiven) return "give one of --market NAME and --correlation A,B";
  if (o.seriesGiven && !o.marketGiven) return "--series belongs to --market";
  if (o.pictures != 1) return "give one of --png FILE, --svg FILE and --pdf FILE";
  if (!road.jsonPath.empty()) return "--json is an option of analyze, not of graph";
  // A width of 0 stands for no size asked, since a given size starts at 16. The default height
  // waits for this point because it depends on the kind of picture: 640x320 for a market graph,
  // 640x400 for a correlation chart.
  if (o.width == 0) {
    o.width = 640;
    o.height = o.marketGiven ? 320 : 400;
  }
  return {};
}

// A build that cannot paint still gives its help.
int GraphWithoutPictures(const Args& args) {
  // There is no parse here: help counts wherever it stands, even as the value of another option.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  std::fputs(kNoPainting, stderr);
  return kExitUsage;
}

}  // namespace

int GraphCommand(const Args& args) {
  // Asked before the arguments are parsed, so a build that cannot paint says so instead of
  // complaining about options.
  if (!CanPaintPictures()) return GraphWithoutPictures(args);
  GraphOptions options;
  RoadParse parse = ParseRoadArgs(args, GraphOptionTable(options));
  if (parse.outcome == RoadParse::Outcome::Run) parse.Refuse(CheckGraphOptions(options, parse.options));
  // The outcome is tested again because the check above may just have refused the parse.
  if (parse.outcome == RoadParse::Outcome::Run) parse.Refuse(ParseSeries(options.series, options.ticked));
  if (parse.outcome != RoadParse::Outcome::Run) return ParseOutcomeStatus(parse, "graph", kUsage);
  return PaintGraph(parse.options, options);
}
