/*
 * Checks that a yymmdd number gets the latest century that does not put its year after the current
 * one: in 2026, 26 gives 2026 but 27 gives 1927.
 */
#include "base/CalendarDate.h"

#include <gtest/gtest.h>

TEST(CalendarDate, TheCenturyFollowsTheCurrentYear) {
  struct Case {
    float date;
    int currentYear;
    const char* shown;
  } const cases[] = {
      {230911.0f, 2026, "2023-09-11"},
      {260101.0f, 2026, "2026-01-01"},
      {270101.0f, 2026, "1927-01-01"},
      {991231.0f, 2026, "1999-12-31"},
      {101.0f, 2026, "2000-01-01"},
      {991231.0f, 2099, "2099-12-31"},
      {0.0f, 2026, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalendarDate(c.date, c.currentYear), c.shown) << c.date << " in " << c.currentYear;
}
