// orvant-cli graph: the market graph of one market, or the correlation chart of a pair, painted
// into a picture file by the dialogs' own painting code after the road of `analyze`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/Commands.h"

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

}  // namespace

#ifndef ORVANT_HAVE_QT

int GraphCommand(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  std::fputs("orvant-cli graph: not available: this build has no Qt to paint with\n", stderr);
  return kExitUsage;
}

#else

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "base/CNumbers.h"
#include "platform/qt/ImageExport.h"
#include "platform/qt/QPainterSurface.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/GraphLookup.h"
#include "reports/GraphSeriesDialog.h"
#include "reports/MarketGraphDialog.h"

namespace {

void Usage(const std::string& error) { std::fprintf(stderr, "orvant-cli graph: %s\n\n%s", error.c_str(), kUsage); }

constexpr const char* kSeriesNames[kSeriesCount] = {"pdi",  "ndi", "adx", "k",    "momentum", "rsi",
                                                    "pctr", "ma4", "ma9", "ma18", "neural"};

struct GraphOptions {
  std::string market;
  bool marketGiven = false;
  std::string series;
  bool seriesGiven = false;
  std::string pairA, pairB;
  bool correlationGiven = false;
  int width = 0, height = 0;  // 0: the default of the picture
  PictureFormat format = PictureFormat::Png;
  std::string picture;
  int pictureOptions = 0;
};

// "W" "x" "H" with whole numbers from 16 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](const std::string& digits, int& value) {
    if (digits.empty() || digits.size() > 4) return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    value = static_cast<int>(ParseLong(digits.c_str()));
    return value >= 16 && value <= 8192;
  };
  return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

// The flags of checkBoxData for a series list; false with `error` for an unknown name.
bool ParseSeries(const std::string& list, unsigned (&flags)[kSeriesCount], std::string& error) {
  for (unsigned& flag : flags) flag = 0;
  std::size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    bool known = false;
    for (int i = 0; i < kSeriesCount; ++i) {
      if (name == kSeriesNames[i] || name == "all") {
        flags[i] = 1;
        known = true;
      }
    }
    if (!known) {
      error = "unknown series '" + name +
              "' in --series (known: pdi, ndi, adx, k, momentum, rsi, "
              "pctr, ma4, ma9, ma18, neural, all)";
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
    std::string value;
    int taken = 1;
    if (name != "--market" && name != "--series" && name != "--correlation" && name != "--size" && name != "--png" &&
        name != "--svg" && name != "--pdf")
      return 0;
    if (name.size() < arg.size()) {
      value = arg.substr(name.size() + 1);
    } else if (at + 1 < args.size()) {
      value = args[at + 1];
      taken = 2;
    } else {
      error = "option " + name + " needs a value";
      return -1;
    }
    if (!Take(name, value, error)) return -1;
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
      if (!ParseSize(value, o_.width, o_.height)) {
        error = "--size needs WxH, each a whole number from 16 to 8192: '" + value + "'";
        return false;
      }
    } else {
      if (value.empty()) {
        error = "option " + name + " needs a file name";
        return false;
      }
      o_.format = name == "--png" ? PictureFormat::Png : name == "--svg" ? PictureFormat::Svg : PictureFormat::Pdf;
      o_.picture = value == kStandardOutput ? value : std::filesystem::absolute(value).lexically_normal().string();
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

// Qt's notes about its environment (no runtime directory and the like) are no concern of a
// picture; its errors still reach standard error.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "orvant-cli graph: %s\n", message.toLocal8Bit().constData());
}

// Qt's painting needs an application object; a display it does not need.
std::unique_ptr<QGuiApplication> StartQt() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(QtMessages);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "orvant-cli";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

bool Write(const GraphOptions& o, const std::function<void(QPainter&)>& paint) {
  std::string error;
  if (WritePicture(o.picture, o.format, o.width, o.height, paint, &error)) return true;
  std::fprintf(stderr, "Could not write %s: %s.\n", o.picture.c_str(), error.c_str());
  return false;
}

int PaintMarketGraph(AnalysisRoad& road, const GraphOptions& o) {
  ProgramState& state = road.State();
  if (FindAnalysis(state.HeadFile, MarketOfFile(o.market)) == nullptr) {
    std::fprintf(stderr, "orvant-cli graph: the market %s was not analysed\n", o.market.c_str());
    return kExitRefused;
  }
  std::string error;
  ParseSeries(o.series, state.checkBoxData, error);  // checked when parsed
  state.MarketName = o.market;
  MarketGraphDialog graph(&road.Window(), "DIA_16");
  const bool written = Write(o, [&](QPainter& painter) {
    PictureDialogView view(painter, {{100, QRect(0, 0, o.width, o.height)}});
    graph.SetView(&view);
    graph.SetupWindow();
    graph.PaintWindows();
    graph.SetView(nullptr);
  });
  graph.AfterPaint();
  return written ? road.ExitStatus() : kExitRefused;
}

// The chart dialog's layout, scaled from dialog units to a picture of the asked size.
QRect Scaled(const ControlTemplate& control, double sx, double sy) {
  return QRect(static_cast<int>(control.x * sx), static_cast<int>(control.y * sy), static_cast<int>(control.cx * sx),
               static_cast<int>(control.cy * sy));
}

// The chart dialog's texts (the names, the label and the percent correlation) at their places.
void PaintTexts(QPainter& painter, const TDialog& dialog, double sx, double sy) {
  painter.save();
  painter.setFont(QPainterSurface::FixedFont());
  painter.setPen(Qt::black);
  const auto& controls = dialog.Template().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind != ControlKind::Text) continue;
    const int align = (controls[i].style & kAlignCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(Scaled(controls[i], sx, sy), align | Qt::AlignVCenter | Qt::TextDontClip,
                     QString::fromStdString(dialog.Controls()[i].text));
  }
  painter.restore();
}

int PaintCorrelation(AnalysisRoad& road, const GraphOptions& o) {
  ProgramState& state = road.State();
  CorelData* line = FindCorrelation(state.HeadLine, o.pairA, o.pairB);
  if (line == nullptr || FindAnalysis(state.HeadFile, line->member1) == nullptr ||
      FindAnalysis(state.HeadFile, line->member2) == nullptr) {
    std::fprintf(stderr, "orvant-cli graph: no correlation of %s and %s was computed\n", o.pairA.c_str(),
                 o.pairB.c_str());
    return kExitRefused;
  }
  state.CorrLine = line;
  CorrelationChartDialog chart(&road.Window(), "DIA_15");
  const DialogTemplate& layout = chart.Template();
  const double sx = double(o.width) / layout.cx, sy = double(o.height) / layout.cy;
  std::map<int, QRect> areas;
  for (const ControlTemplate& control : layout.controls)
    if (control.kind == ControlKind::DrawingArea) areas[control.id] = Scaled(control, sx, sy);
  const bool written = Write(o, [&](QPainter& painter) {
    PictureDialogView view(painter, areas);
    chart.SetView(&view);
    chart.SetupWindow();
    chart.PaintWindows();
    chart.SetView(nullptr);
    painter.setPen(QColor(160, 160, 160));
    for (const auto& [id, rect] : areas) painter.drawRect(rect.adjusted(-1, -1, 0, 0));
    PaintTexts(painter, chart, sx, sy);
  });
  chart.AfterPaint();
  return written ? road.ExitStatus() : kExitRefused;
}

}  // namespace

int GraphCommand(const Args& args) {
  GraphOptions options;
  GraphOptionParser extra(options);
  RoadParse parse = ParseRoadArgs(args, std::ref(extra));
  if (parse.outcome == RoadParse::Outcome::Help) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  std::string error =
      parse.outcome == RoadParse::Outcome::UsageError ? parse.error : CheckGraphOptions(options, parse.options);
  unsigned flags[kSeriesCount];
  if (error.empty() && options.seriesGiven) ParseSeries(options.series, flags, error);
  if (!error.empty()) {
    Usage(error);
    return kExitUsage;
  }
  const std::unique_ptr<QGuiApplication> app = StartQt();
  AnalysisRoad road(parse.options);
  road.Run();
  return options.marketGiven ? PaintMarketGraph(road, options) : PaintCorrelation(road, options);
}

#endif
