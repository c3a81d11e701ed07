// orvant-cli chart: one market file's whole history painted as the desktop's chart draws it,
// without any window.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/NetStore.h"
#include "app/cli/ChartPicture.h"
#include "app/cli/Commands.h"
#include "app/cli/OptionParser.h"
#include "app/cli/PictureOptions.h"
#include "platform/console/ConsolePlatform.h"

namespace {

const char kUsage[] =
    "usage: orvant-cli chart --data DIR [--nets DIR] [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
    "                        [--style candles|ohlc|line] [--log]\n"
    "                        [--overlay ma4,ma9,ma18,neural,stop]\n"
    "                        [--panes rsi,k,r,adx,momentum,neural] [--verdicts]\n"
    "                        [--compare FILE] (--png|--svg|--pdf) OUT [--size WxH] FILE\n"
    "\n"
    "Paints the history of the market file FILE (a bare file name in the data directory) as\n"
    "the desktop program's chart draws it, into the picture file OUT:\n"
    "\n"
    "  --data DIR         the data directory, which holds FILE\n"
    "  --nets DIR         the neural-net directory; with the market's network NAME.NET the\n"
    "                     neural price and the neural index can be drawn\n"
    "  --from, --to       the first and the last day in view (default: the whole file)\n"
    "  --style STYLE      candles (default), ohlc bars or a close line\n"
    "  --log              a logarithmic price scale\n"
    "  --overlay LIST     over the prices, separated by commas: ma4, ma9, ma18 (the 4-, 9- and\n"
    "                     18-day averages), neural (the neural price), stop (the trailing stop)\n"
    "  --panes LIST       lower panes, from the top: rsi, k (%K), r (%R), adx (with PDI and\n"
    "                     NDI), momentum, neural (the neural index)\n"
    "  --verdicts         the basic report's General Trend as a band under the prices\n"
    "  --compare FILE     a second market of the data directory as percent change from the\n"
    "                     first day in view, aligned by date\n"
    "  --png OUT, --svg OUT, --pdf OUT\n"
    "                     the picture to write (one of them), \"-\" for standard output; SVG\n"
    "                     and PDF at 96 dots an inch\n"
    "  --size WxH         the size in pixels, each from 16 to 8192 (default 1280x720)\n"
    "  --help             show this text\n"
    "Each option may also be written --name=VALUE; \"--\" ends the options. Every value of a\n"
    "day is the one the analysis gives on the file cut right after that day, from the 60-line\n"
    "window ending there, as `orvant-cli backtest` computes it.\n"
    "\n"
    "Exit status: 0 when the picture was written; 1 when FILE or the compared market cannot\n"
    "be read, no day lies in --from..--to, a neural series was asked for a market without a\n"
    "readable network, or the picture could not be written; 2 on a usage error, and in a\n"
    "build without Qt, which cannot paint.\n";

// ChartParser fills this and Chart then only reads it. The default bounds leave the range open on
// both sides, so a lone --from or --to limits just its own side. files counts the names given
// while file keeps the last one, which lets Check refuse both none and several.
struct ChartArgs : PictureTarget {
  std::string dataDir, netsDir;
  long from = 0, to = std::numeric_limits<long>::max();
  bool datesGiven = false;
  ChartOptions options;
  std::string compare;
  std::string file;
  int files = 0;
};

// YYYY-MM-DD as yyyymmdd.
std::optional<long> ParseIsoDate(const std::string& text) {
  // With the length and both dashes settled first, the loop below can treat the other eight
  // characters as digits and the value cannot overflow.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  long value = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  // "2024-03-15" has become 20240315, so the month is 202403 % 100 = 3 and the day is 15. The day
  // is held to 31 whatever the month; the numbers order as the dates do, which lets bounds be
  // compared directly.
  const long month = value / 100 % 100, day = value % 100;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return value;
}

// A list of names separated by commas, each found by `find`; what was wrong, empty when every
// name was found.
template <typename Find>
std::string ParseList(const std::string& list, const char* option, const std::string& known, Find find) {
  // The body runs at least once, so an empty list is looked up as one empty name. For "rsi,k" the
  // first pass takes "rsi" and sets start to 4; the second finds no comma, takes "k" up to size 5
  // and sets start to 6, which ends the loop. After a trailing comma start equals the size, so one
  // more, empty name is looked up.
  std::size_t start = 0;
  do {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    // The names before the unknown one have already been applied by `find`; the text returned here
    // reports the whole list as wrong.
    if (!find(name)) return "unknown name '" + name + "' in " + option + " (known: " + known + ")";
    start = comma + 1;
  } while (start <= list.size());
  return {};
}

// Binds each option to a place in the ChartArgs it was given. The handlers answer with an empty
// text when they accept a value and with the complaint otherwise. What depends on several options
// together waits for Check.
class ChartParser {
 public:
  explicit ChartParser(ChartArgs& o) : o_(o) {}

  OptionsParse Parse(const Args& args) {
    std::vector<CliOption> options = {
        StoredOption("--data", o_.dataDir),
        StoredOption("--nets", o_.netsDir),
        ValueOption("--from", [this](const std::string& value) { return Date("--from", value, o_.from); }),
        ValueOption("--to", [this](const std::string& value) { return Date("--to", value, o_.to); }),
        ValueOption("--style", [this](const std::string& value) { return Style(value); }),
        FlagOption("--log", o_.options.logScale),
        FlagOption("--verdicts", o_.options.verdicts),
        ValueOption("--overlay", [this](const std::string& value) { return Overlays(value); }),
        ValueOption("--panes", [this](const std::string& value) { return Panes(value); }),
        StoredOption("--compare", o_.compare)};
    for (CliOption& option : PictureOptions(o_)) options.push_back(std::move(option));
    // Names are counted rather than refused here, so that none and too many get the same answer
    // from Check.
    OptionsParse parse = ParseOptions(args, options, [this](const std::string& file) {
      o_.file = file;
      ++o_.files;
      return std::string();
    });
    // Check runs only on a parse that would go on to the work: a request for help or an earlier
    // error is not covered up by a complaint about a missing --data.
    if (parse.outcome == OptionsParse::Outcome::Run) parse.Refuse(Check());
    return parse;
  }

 private:
  std::string Date(const char* name, const std::string& value, long& date) {
    // The bound is written only after the text has parsed, and datesGiven tells Chart to narrow
    // the range even if the value equals a default.
    const std::optional<long> parsed = ParseIsoDate(value);
    if (!parsed) return std::string(name) + " needs a date YYYY-MM-DD: '" + value + "'";
    date = *parsed;
    o_.datesGiven = true;
    return {};
  }

  std::string Style(const std::string& value) {
    if (value == "candles")
      o_.options.style = ChartStyle::Candles;
    else if (value == "ohlc")
      o_.options.style = ChartStyle::Ohlc;
    else if (value == "line")
      o_.options.style = ChartStyle::Line;
    else
      return "--style takes candles, ohlc or line: '" + value + "'";
    return {};
  }

  std::string Overlays(const std::string& list) {
    // Each --overlay starts from none, so a repeated option replaces the earlier list instead of
    // adding to it.
    o_.options.overlays.fill(false);
    return ParseList(list, "--overlay", OverlayNames(), [&](const std::string& name) {
      const std::optional<ChartOverlay> overlay = FindOverlay(name);
      if (overlay) o_.options.overlays[static_cast<std::size_t>(*overlay)] = true;
      return overlay.has_value();
    });
  }

  std::string Panes(const std::string& list) {
    // As with overlays, the last --panes wins. The order of the names is kept because it is the
    // order of the panes from the top: "k,rsi,k" gives k, then rsi.
    o_.options.panes.clear();
    return ParseList(list, "--panes", PaneNames(), [&](const std::string& name) {
      const std::optional<ChartPane> pane = FindPane(name);
      if (!pane) return false;
      for (const ChartPane shown : o_.options.panes)
        if (shown == *pane) return true;  // a pane named twice is shown once
      o_.options.panes.push_back(*pane);
      return true;
    });
  }

  static bool BareName(const std::string& file) { return !file.empty() && file.find('/') == std::string::npos; }

  // Returns the first complaint, or an empty text. The order matters: the data directory must be
  // named before it is looked up.
  std::string Check() {
    // With an error code the directory tests answer false when the path cannot be examined, where
    // the plain overload would throw.
    std::error_code failure;
    if (o_.dataDir.empty()) return "missing option --data DIR";
    if (!std::filesystem::is_directory(o_.dataDir, failure)) return "--data " + o_.dataDir + ": no such directory";
    if (!o_.netsDir.empty() && !std::filesystem::is_directory(o_.netsDir, failure))
      return "--nets " + o_.netsDir + ": no such directory";
    if (o_.pictures != 1) return "give one of --png OUT, --svg OUT and --pdf OUT";
    if (o_.files != 1) return "give one market FILE";
    if (!BareName(o_.file)) return "FILE must be a bare file name in the data directory: '" + o_.file + "'";
    if (!o_.compare.empty() && !BareName(o_.compare))
      return "--compare FILE must be a bare file name in the data directory: '" + o_.compare + "'";
    // An omitted bound keeps its extreme default, so this can fail only when both were given.
    if (o_.from > o_.to) return "--from lies after --to";
    // A width of 0 means that no --size was given, since a size given must be at least 16; both
    // sides are then set together.
    if (o_.width == 0) {
      o_.width = 1280;
      o_.height = 720;
    }
    return {};
  }

  ChartArgs& o_;
};

// True when the neural price or the neural index is to be drawn, the two series that cannot do
// without a network.
bool WantsNetwork(const ChartOptions& options) {
  if (options.overlays[static_cast<std::size_t>(ChartOverlay::Neural)]) return true;
  for (const ChartPane pane : options.panes)
    if (pane == ChartPane::Neural) return true;
  return false;
}

// Tells whether anything beyond prices is drawn; a plain price chart skips the walk over the days.
// Whatever makes WantsNetwork true makes this true as well, so Chart can test for the network
// inside this branch.
bool WantsHistory(const ChartOptions& options) {
  for (const bool overlay : options.overlays)
    if (overlay) return true;
  return !options.panes.empty() || options.verdicts;
}

void Say(const Problem& problem) { std::fprintf(stderr, "%s\n", ProblemLine(problem).c_str()); }

// Loads everything the scene needs before painting, and gives up at the first problem, so a
// refused chart never reaches the picture writer.
int Chart(const ChartArgs& o) {
  const int currentYear = ConsolePlatform().Today().year;
  // Shared because the history walk takes a share of the market, while the scene below only points
  // at it.
  auto market = std::make_shared<ChartMarket>();
  if (const std::optional<Problem> problem = LoadChartMarket(o.dataDir, o.file, currentYear, *market)) {
    Say(*problem);
    return kExitRefused;
  }
  // Declared outside the branch because the scene keeps its address until the picture is written.
  ChartMarket compare;
  if (!o.compare.empty()) {
    if (const std::optional<Problem> problem = LoadChartMarket(o.dataDir, o.compare, currentYear, compare)) {
      Say(*problem);
      return kExitRefused;
    }
  }
  // The scene borrows: market, compare and days are pointers to locals of this function, which
  // must stay alive and in place until WriteChartPicture returns.
  ChartScene scene;
  scene.market = market.get();
  scene.compare = o.compare.empty() ? nullptr : &compare;
  scene.options = o.options;
  scene.range = WholeHistory(market->bars.size());
  if (o.datesGiven) {
    const std::optional<ChartRange> range = RangeOfDates(*market, o.from, o.to);
    if (!range) {
      std::fprintf(stderr, "%s: no day of the file lies in the dates given by --from and --to\n", o.file.c_str());
      return kExitRefused;
    }
    scene.range = *range;
  }
  // Stays empty, and scene.days is left unset, when only prices are drawn.
  std::vector<ChartDay> days;
  if (WantsHistory(o.options)) {
    std::optional<Problem> problem;
    std::unique_ptr<NetworkStore> network = LoadChartNetwork(o.netsDir, market->name, problem);
    // A missing or unreadable network stops the command only when a neural series was asked for;
    // otherwise the walk goes on without one, and nothing is said. When it does stop, problem
    // separates a network that could not be loaded from one that was not found.
    if (WantsNetwork(o.options) && network == nullptr) {
      if (problem)
        Say(*problem);
      else
        std::fprintf(stderr, "%s: the neural series need the network %s.NET%s%s\n", o.file.c_str(),
                     market->name.c_str(), o.netsDir.empty() ? "; give its directory with --nets" : ", not in ",
                     o.netsDir.c_str());
      return kExitRefused;
    }
    // The network moves into the walk, so from here on the walk, not the emptied pointer, must be
    // asked whether there is one.
    ChartHistoryWalk walk(market, std::move(network), ReportLimits{});
    scene.hasNetwork = walk.HasNetwork();
    ChartInSample inSample = InSampleBars(*market, walk, o.netsDir + "/" + market->name + ".NET");
    if (inSample.problem) Say(*inSample.problem);  // told, and every day is marked
    scene.inSample = inSample.bars;
    scene.inSampleRecorded = inSample.recorded;
    // Takes the number of bars in the file, not the range in view, so narrowing the dates does not
    // change how many are asked for.
    days = ComputeChartHistory(walk, market->bars.size());
    scene.days = &days;
  }
  if (const std::optional<Problem> problem = WriteChartPicture(scene, o.format, o.width, o.height, o.picture)) {
    Say(*problem);
    return kExitRefused;
  }
  return kExitOk;
}

}  // namespace

// The parser writes through a reference into options, which may be used only once the outcome is
// Run: only then has Check passed the directories, the names and the size that Chart relies on.
int ChartCommand(const Args& args) {
  ChartArgs options;
  const OptionsParse parse = ChartParser(options).Parse(args);
  if (parse.outcome != OptionsParse::Outcome::Run) return ParseOutcomeStatus(parse, "chart", kUsage);
  // As graph: a build that cannot paint gives its help and refuses the rest as unusable.
  if (!CanPaintPictures()) {
    std::fputs("orvant-cli chart: not available: this build has no Qt to paint with\n", stderr);
    return kExitUsage;
  }
  return Chart(options);
}
