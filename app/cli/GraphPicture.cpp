// orvant-cli graph's pictures, painted with Qt by the dialogs' own painting code after the road
// of `analyze`.
#include "app/cli/GraphPicture.h"

#include <QColor>
#include <QGuiApplication>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/cli/Commands.h"
#include "app/cli/PictureQt.h"
#include "platform/console/ConsolePlatform.h"
#include "platform/qt/ImageExport.h"
#include "platform/qt/QPainterSurface.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/GraphLookup.h"
#include "reports/MarketGraphDialog.h"

namespace {

// The picture format of each PictureFile, in its order.
constexpr PictureFormat kFormats[] = {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf};

PictureFormat FormatOf(PictureFile file) { return kFormats[static_cast<int>(file)]; }

// The parent of the picture dialogs. What a dialog refuses as it paints (a market without an
// analysis, a pair without a common day) is a line on standard error after the road's messages.
class PictureOwner {
 public:
  explicit PictureOwner(ProgramState& state) : window_(state, platform_, std::string(kDefaultCaption)) {}
  TWindow* Window() { return &window_; }
  // The exit status of a picture written after `road`.
  int ExitStatus(const AnalysisRoad& road) const {
    return platform_.Messages().empty() ? road.ExitStatus() : kExitRefused;
  }

 private:
  ConsolePlatform platform_;
  TWindow window_;
};

bool Write(const GraphOptions& o, const std::function<void(QPainter&)>& paint) {
  std::optional<Problem> problem = WritePicture(o.picture, FormatOf(o.format), o.width, o.height, paint);
  if (!problem) return true;
  problem->file = o.pictureGiven;
  std::fprintf(stderr, "%s\n", ProblemText(*problem).c_str());
  return false;
}

int PaintMarketGraph(AnalysisRoad& road, const GraphOptions& o) {
  ProgramState& state = road.State();
  if (FindAnalysis(state.HeadFile, MarketOfFile(o.market)) == nullptr) {
    std::fprintf(stderr, "orvant-cli graph: the market %s was not analysed\n", o.market.c_str());
    return kExitRefused;
  }
  std::copy(o.ticked.begin(), o.ticked.end(), state.checkBoxData);
  state.MarketName = o.market;
  PictureOwner owner(state);
  MarketGraphDialog graph(owner.Window());
  const bool written = Write(o, [&](QPainter& painter) {
    PictureDialogView view(painter, {{int(MarketGraphControl::Plot), QRect(0, 0, o.width, o.height)}});
    graph.SetView(&view);
    graph.SetupWindow();
    graph.PaintWindows();
    graph.SetView(nullptr);
  });
  graph.AfterPaint();
  return written ? owner.ExitStatus(road) : kExitRefused;
}

QRect ToQRect(const PictureRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// The chart dialog's frames and texts (the names, the label and the percent correlation) at
// their places.
void PaintFramesAndTexts(QPainter& painter, const CorrelationPicture& picture) {
  // The frame pen is set before save(), so it stays on the painter; restore() takes back only the
  // text font and the black pen.
  painter.setPen(QColor(kPictureFrameColor.r, kPictureFrameColor.g, kPictureFrameColor.b));
  for (const PictureRect& frame : picture.frames) painter.drawRect(ToQRect(frame));
  painter.save();
  painter.setFont(QPainterSurface::FixedFont());
  painter.setPen(Qt::black);
  for (const PictureText& text : picture.texts) {
    // TextDontClip lets a text wider than its box run past the edge instead of being cut off.
    const int align = text.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(ToQRect(text.box), align | Qt::AlignVCenter | Qt::TextDontClip, QString::fromStdString(text.text));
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
  PictureOwner owner(state);
  CorrelationChartDialog chart(owner.Window());
  std::map<int, QRect> areas;
  for (const auto& [id, rect] : chart.Picture(o.width, o.height).charts) areas[id] = ToQRect(rect);
  const bool written = Write(o, [&](QPainter& painter) {
    PictureDialogView view(painter, areas);
    chart.SetView(&view);
    chart.SetupWindow();
    chart.PaintWindows();
    chart.SetView(nullptr);
    PaintFramesAndTexts(painter, chart.Picture(o.width, o.height));  // with the texts the paint set
  });
  chart.AfterPaint();
  return written ? owner.ExitStatus(road) : kExitRefused;
}

}  // namespace

bool CanPaintPictures() { return true; }

int PaintGraph(const RoadOptions& roadOptions, const GraphOptions& asked) {
  GraphOptions graph = asked;
  graph.pictureGiven = graph.picture;
  if (graph.picture != kStandardOutput)
    graph.picture = std::filesystem::absolute(graph.picture).lexically_normal().string();
  const std::unique_ptr<QGuiApplication> app = StartPaintingQt("graph");
  AnalysisRoad road(roadOptions);
  road.Run();
  return graph.marketGiven ? PaintMarketGraph(road, graph) : PaintCorrelation(road, graph);
}
