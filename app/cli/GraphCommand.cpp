// orvant-cli graph: the market graph of one market, or the correlation chart of a pair, painted
// into a picture file (app/cli/GraphPicture.h) after the road of `analyze`. Here: its options.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/CommandOutput.h"
#include "app/cli/Commands.h"
#include "app/cli/GraphPicture.h"
#include "base/CNumbers.h"
#include "reports/GraphSeries.h"

namespace {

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

void Usage(const std::string& error) { std::fprintf(stderr, "orvant-cli graph: %s\n\n%s", error.c_str(), kUsage); }

// The flags of checkBoxData for a series list; false with `error` for an unknown name.
bool ParseSeries(const std::string& list, std::array<unsigned, kSeriesCount>& flags, std::string& error) {
  flags.fill(0);
  std::size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    if (name == "all") {
      flags.fill(1);
    } else if (const std::size_t series = FindSeries(name); series < kSeriesCount) {
      flags[series] = 1;
    } else {
      error = "unknown series '" + name + "' in --series (known: " + SeriesNames() + ", all)";
      return false;
    }
    start = comma + 1;
  }
  return true;
}

// The parser of graph's own options, for the road's parser.
class GraphOptionParser {
 public:
  explicit GraphOptionParser(GraphOptions& options) : o_(options) {}

  int operator()(const Args& args, std::size_t at, std::string& error) {
    const std::string& arg = args[at];
    const std::string name = arg.substr(0, arg.find('='));
    if (name != "--market" && name != "--series" && name != "--correlation" && name != "--size" && name != "--png" &&
        name != "--svg" && name != "--pdf")
      return 0;
    std::string value;
    const int taken = TakeOptionValue(args, at, name, value, error);
    if (taken < 0 || !Take(name, value, error)) return -1;
    return taken;
  }

 private:
  bool Take(const std::string& name, const std::string& value, std::string& error) {
    if (name == "--market") {
      o_.market = value;
      o_.marketGiven = true;
    } else if (name == "--series") {
      o_.series = value;
      o_.seriesGiven = true;
    } else if (name == "--correlation") {
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos || comma == 0 || comma + 1 == value.size() ||
          value.find(',', comma + 1) != std::string::npos) {
        error = "--correlation needs two market names: A,B";
        return false;
      }
      o_.pairA = value.substr(0, comma);
      o_.pairB = value.substr(comma + 1);
      o_.correlationGiven = true;
    } else if (name == "--size") {
      if (!ParsePictureSize(value, o_.width, o_.height)) {
        error = "--size needs WxH, each a whole number from 16 to 8192: '" + value + "'";
        return false;
      }
    } else {
      if (value.empty()) {
        error = "option " + name + " needs a file name";
        return false;
      }
      o_.format = name == "--png" ? PictureFile::Png : name == "--svg" ? PictureFile::Svg : PictureFile::Pdf;
      o_.picture = value;  // made absolute where it is written
      ++o_.pictureOptions;
    }
    return true;
  }

  GraphOptions& o_;
};

std::string CheckGraphOptions(GraphOptions& o, const RoadOptions& road) {
  if (o.marketGiven == o.correlationGiven) return "give one of --market NAME and --correlation A,B";
  if (o.seriesGiven && !o.marketGiven) return "--series belongs to --market";
  if (o.pictureOptions != 1) return "give one of --png FILE, --svg FILE and --pdf FILE";
  if (!road.jsonPath.empty()) return "--json is an option of analyze, not of graph";
  if (o.width == 0) {
    o.width = 640;
    o.height = o.marketGiven ? 320 : 400;
  }
  return {};
}

// A build that cannot paint still gives its help.
int GraphWithoutPictures(const Args& args) {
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
  if (!CanPaintPictures()) return GraphWithoutPictures(args);
  GraphOptions options;
  GraphOptionParser extra(options);
  RoadParse parse = ParseRoadArgs(args, std::ref(extra));
  if (parse.outcome == RoadParse::Outcome::Help) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  std::string error =
      parse.outcome == RoadParse::Outcome::UsageError ? parse.error : CheckGraphOptions(options, parse.options);
  if (error.empty()) ParseSeries(options.series, options.ticked, error);
  if (!error.empty()) {
    Usage(error);
    return kExitUsage;
  }
  return PaintGraph(parse.options, options);
}
