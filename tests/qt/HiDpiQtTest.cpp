// At a scale factor of 2 a drawing area paints into
// a backing image of twice its logical size, in logical pixels: a line one pixel wide covers
// two rows of device pixels, with no blended pixel beside it.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/Surface.h"
#include "platform/qt/QtDrawingArea.h"
#include "platform/qt/QtSurfaces.h"

namespace {
// Before main, so before the application reads it: this program runs at a scale factor of 2.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");
}  // namespace

TEST(HiDpiQtTest, TheBackingImageHasTheDevicePixelsOfTheArea) {
  QWidget window;
  auto* area = new QtDrawingArea(&window);
  area->setGeometry(0, 0, 100, 50);
  window.show();
  ASSERT_TRUE(kScaled);
  ASSERT_EQ(area->devicePixelRatioF(), 2.0);
  QImage& picture = area->BeginPicture();
  EXPECT_EQ(picture.size(), QSize(200, 100));
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  {
    std::unique_ptr<TSurface> surface = MakeImageSurface(picture);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 100);
    EXPECT_EQ(surface->Height(), 50);
    surface->MoveTo(0, 10);
    surface->LineTo(100, 10);
    surface->MoveTo(5, 20);
    surface->LineTo(5, 25);  // without its end point, as unscaled
  }
  for (int y : {20, 21}) EXPECT_EQ(picture.pixel(50, y), qRgb(0, 0, 0)) << y;
  for (int y : {19, 22}) EXPECT_EQ(picture.pixel(50, y), qRgb(255, 255, 255)) << y;
  for (int x : {10, 11})
    for (int y = 40; y < 50; ++y) EXPECT_EQ(picture.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
  for (QPoint white : {QPoint(9, 45), QPoint(12, 45), QPoint(10, 50), QPoint(10, 39)})
    EXPECT_EQ(picture.pixel(white), qRgb(255, 255, 255)) << white.x() << "," << white.y();
}
