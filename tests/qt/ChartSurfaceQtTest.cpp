// What the chart asks of the Qt surface beyond the dialogs' pictures: fills with opacity,
// clipping, dashed pens, polylines, text widths and a text background that can be left out.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/QPainterSurface.h"

namespace {

// Paints on small white images held in memory and checks single pixels or counts of an exact
// colour. Each test paints in an inner block, so the surface is destroyed before the image is
// read. Expected numbers follow from the shapes' areas, or are loose bounds where the exact pixels
// are up to the painter.
constexpr Color kRed{255, 0, 0};
constexpr Color kBlack{0, 0, 0};

QImage Blank(int width = 40, int height = 40) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Only exact matches count; a blended or smoothed pixel is left out.
int CountOf(const QImage& image, QRgb color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == color ? 1 : 0;
  return count;
}

TEST(ChartSurfaceQtTest, FillsBlendByTheirOpacityInsideTheClip) {
  QImage image = Blank();
  {
    QPainterSurface surface(&image, 40, 40);
    // Black at 128 of 255 over white leaves 255 - 128 = 127 in each channel.
    surface.FillRect(0, 0, 10, 10, Color{0, 0, 0, 128});
    surface.SetClip(20, 20, 10, 10);
    surface.FillRect(15, 15, 25, 25, kRed);  // only the clip's 10 x 10
    surface.ClearClip();
    // Outside the former clip, so these 25 pixels appear only if the clip was really removed.
    surface.FillRect(0, 30, 5, 5, kRed);
  }
  const QColor half = image.pixelColor(5, 5);
  EXPECT_NEAR(half.red(), 127, 1);
  EXPECT_EQ(half.red(), half.blue());
  EXPECT_EQ(CountOf(image, qRgb(255, 0, 0)), 100 + 25);
  EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
  // The clip covers 20 to 29: pixel 20 is painted, while 19 and 30 stay white.
  EXPECT_EQ(image.pixel(19, 20), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255));
}

TEST(ChartSurfaceQtTest, APolylineCoversWhatItsLinesCoverAndADashedPenLeavesGaps) {
  const SurfacePoint zigzag[] = {{2, 30}, {10, 5}, {18, 30}, {26, 12}, {37, 12}};
  QImage lines = Blank(), polyline = Blank();
  {
    QPainterSurface surface(&lines, 40, 40);
    surface.SelectPen(surface.CreatePen(1, kBlack));
    surface.MoveTo(zigzag[0].x, zigzag[0].y);
    // The first step goes to the starting point itself and has no length.
    for (const SurfacePoint& p : zigzag) surface.LineTo(p.x, p.y);
  }
  {
    QPainterSurface surface(&polyline, 40, 40);
    surface.SelectPen(surface.CreateStyledPen(1, kBlack, PenDash::Solid));
    surface.Polyline(zigzag, std::size(zigzag));
  }
  // The same pixels, but for the last point, which a line leaves undrawn.
  int onlyLines = 0, onlyPolyline = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool a = lines.pixel(x, y) == qRgb(0, 0, 0), b = polyline.pixel(x, y) == qRgb(0, 0, 0);
      onlyLines += a && !b ? 1 : 0;
      onlyPolyline += b && !a ? 1 : 0;
    }
  EXPECT_EQ(onlyLines, 0);
  EXPECT_LE(onlyPolyline, 1);
  // Two blank images would also agree, so enough black is demanded.
  EXPECT_GT(CountOf(polyline, qRgb(0, 0, 0)), 60);

  QImage dashed = Blank();
  {
    QPainterSurface surface(&dashed, 40, 40);
    surface.SelectPen(surface.CreateStyledPen(1, kBlack, PenDash::Dashed));
    const SurfacePoint across[] = {{0, 20}, {40, 20}};
    surface.Polyline(across, 2);
  }
  const int drawn = CountOf(dashed, qRgb(0, 0, 0));
  // A solid line would cover about 40 pixels; fewer than 35 shows gaps, more than 15 shows dashes.
  EXPECT_GT(drawn, 15);
  EXPECT_LT(drawn, 35);
}

TEST(ChartSurfaceQtTest, AWidePolylineAtTwiceThePixelsCoversItsPoints) {
  QImage image(80, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The surface still works in 40 x 40 units, each two pixels wide, so (5, 5) lands on pixel (10,
  // 10). The probes below are in pixels: (70, 40) is the point (35, 20) on the right-hand side.
  image.setDevicePixelRatio(2);
  {
    QPainterSurface surface(&image, 40, 40);
    surface.SelectPen(surface.CreateStyledPen(2, kBlack, PenDash::Solid));
    const SurfacePoint points[] = {{5, 5}, {35, 5}, {35, 35}, {5, 35}};
    surface.Polyline(points, std::size(points));
  }
  for (const QPoint device : {QPoint(20, 10), QPoint(70, 40), QPoint(40, 70)})
    EXPECT_EQ(image.pixel(device), qRgb(0, 0, 0)) << device.x() << "," << device.y();
  // The centre lies between the three sides, so the polyline must not be filled.
  EXPECT_EQ(image.pixel(40, 40), qRgb(255, 255, 255));
}

TEST(ChartSurfaceQtTest, TextHasItsWidthAndAClearBackgroundLeavesWhatIsUnder) {
  QImage image = Blank(80, 40);
  {
    QPainterSurface surface(&image, 80, 40, QColor(255, 0, 0));
    surface.SelectFixedFont();
    // DejaVu Sans Mono at 14 pixels advances 8.4 pixels a character.
    EXPECT_EQ(surface.TextWidth("12345"), 42);
    EXPECT_EQ(surface.TextWidth(""), 0);
    surface.TextOut(0, 0, " ");  // the default opaque white background
    surface.SetTextBackground(Color{0, 0, 0, 0});
    // A space has no ink, so only its background could change the red underneath.
    surface.TextOut(0, 20, " ");
  }
  EXPECT_EQ(image.pixel(4, 8), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(4, 28), qRgb(255, 0, 0));
}

}  // namespace
