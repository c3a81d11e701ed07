#include <gtest/gtest.h>

#include "platform/recording/RecordingSurface.h"

TEST(RecordingSurfaceTest, RecordsLinesWithTheSelectedPenAndReleasesPens) {
  SurfaceRecord record;
  {
    RecordingSurface surface(record, 300, 100, {8, 16, 0});
    EXPECT_EQ(surface.SelectFixedFont().tmHeight, 16);
    const int red = surface.CreatePen(3, {125, 0, 0});
    surface.MoveTo(1, 2);
    surface.LineTo(3, 4);  // the default pen
    surface.SelectPen(red);
    surface.LineTo(5, 6);  // from the current point
    surface.DeletePen(red);
    surface.SelectPen(red);  // a released pen cannot be selected again
    surface.LineTo(9, 9);    // the default pen took over from the released one
    surface.SetTextColor({0, 0, 255});
    surface.TextOut(7, 8, "0");
    surface.CreatePen(1, {0, 0, 0});  // left unreleased
  }
  ASSERT_EQ(record.lines.size(), 3u);
  EXPECT_EQ(record.lines[0], (RecordedLine{1, 2, 3, 4, {1, {0, 0, 0}}}));
  EXPECT_EQ(record.lines[1], (RecordedLine{3, 4, 5, 6, {3, {125, 0, 0}}}));
  EXPECT_EQ(record.lines[2], (RecordedLine{5, 6, 9, 9, {1, {0, 0, 0}}}));
  ASSERT_EQ(record.texts.size(), 1u);
  EXPECT_EQ(record.texts[0], (RecordedText{7, 8, "0", {0, 0, 255}}));
  EXPECT_EQ(record.pensDeleted, 1);
  EXPECT_EQ(record.pensLeft, 1);
  EXPECT_TRUE(record.released);
  EXPECT_EQ(record.width, 300);
}
