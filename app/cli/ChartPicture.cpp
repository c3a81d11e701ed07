/*
 * Starts Qt for painting, translates the command's picture format into the exporter's, and hands
 * the exporter a callback that paints the scene over the whole picture.
 */
#include "app/cli/ChartPicture.h"

#include "app/cli/PictureQt.h"
#include "platform/qt/ImageExport.h"
#include "platform/qt/QPainterSurface.h"

std::optional<Problem> WriteChartPicture(const ChartScene& scene, PictureFile format, int width, int height,
                                         const std::string& path) {
  // Held in a local so that the Qt application outlives the painting below, which needs it for
  // text.
  const std::unique_ptr<QGuiApplication> app = StartPaintingQt("chart");
  const PictureFormat picture = format == PictureFile::Png   ? PictureFormat::Png
                                : format == PictureFile::Svg ? PictureFormat::Svg
                                                             : PictureFormat::Pdf;
  return WritePicture(path, picture, width, height, [&](QPainter& painter) {
    QPainterSurface surface(painter, QRect(0, 0, width, height),
                            QPainterSurface::ColorOf(ChartColor(scene.theme, ChartInk::Background)));
    PaintChart(surface, scene);
  });
}
