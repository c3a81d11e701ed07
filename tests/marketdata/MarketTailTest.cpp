// The last two bars read from a market file's end are the last two rows the loader reads from
// the whole file, whatever the file's shape.
#include <gtest/gtest.h>

#include <string>

#include "base/Records.h"
#include "marketdata/MarketTail.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::string_literals;

// Each case is one file ending; the test puts the tail after 60 good lines, so two earlier bars
// exist even when the tail adds none.
struct TailCase {
  const char* name;
  std::string tail;  // appended to 60 good lines
};

std::string GoodLines(int count) { return test::SyntheticMarket(count, 930101, 100.0, 3); }

TEST(MarketTail, TheLastTwoBarsAreTheLoadersLastTwoRows) {
  // The line is 22 + 120 + 5 = 147 bytes long, so with pieces of 64 bytes it spans at least three
  // of them.
  const std::string longLine = "930601 1.0 2.0 0.5 1.5" + std::string(120, ' ') + "7.0\r\n";
  // The literal is split after \x1a because a hex escape would otherwise swallow the digits of
  // 930502. The s suffix on the NUL case keeps the bytes after \0, which a plain char pointer
  // would lose.
  const TailCase cases[] = {
      {"plain", ""},
      {"no line feed at the end", "930501 10.5 11 10 10.75"},
      {"a refused line at the end", "930501 10.5 11 10 10.75\r\nnot a bar\r\n"},
      {"short reads at the end", "930501 10.5 11 10 10.75\r\n\r\n12\r\n"},
      {"a Ctrl-Z ends the text",
       "930501 10.5 11 10 10.75\r\n\x1a"
       "930502 99 99 99 99\r\n"},
      {"a NUL cuts its read", "930501 10.5 11 10 10.75\r\n930502 1 2\0 3 4\r\n"s},
      {"a line longer than one read", longLine},
      {"bare carriage returns", "930501 10.5\r 11 10 10.75\r\n"},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "M.DAT", GoodLines(60) + c.tail);
    test::LoadedMarkets loaded(dir.path(), {"M.DAT"});
    ASSERT_NE(loaded.state.HeadFile, nullptr);
    const AnalData& record = *loaded.state.HeadFile;
    const int rows = DataRows(record);
    // The comparisons below index rows - 2, so fewer than two rows must stop the test here.
    ASSERT_GE(rows, 2);
    // A piece of 64 bytes makes lines straddle two reads, while 1 << 20 takes in the whole small
    // file at once. The answer may not depend on the size.
    for (const std::uint64_t piece : {64u, 4096u, 1u << 20}) {
      const LastBars bars = ReadLastBars(dir / "M.DAT", "M.DAT", piece);
      ASSERT_TRUE(bars.opened);
      EXPECT_EQ(bars.bars, 2) << piece;
      // The values are compared exactly with the loader's stored ones, so the tail reader must
      // apply the same conversions as the loader.
      EXPECT_EQ(bars.lastDate, record.Market_Info[rows - 1][col::date]) << piece;
      EXPECT_EQ(bars.lastClose, record.Market_Info[rows - 1][col::close]) << piece;
      EXPECT_EQ(bars.previousClose, record.Market_Info[rows - 2][col::close]) << piece;
    }
  }
}

TEST(MarketTail, ReadsOnlyTheEndOfALongFile) {
  test::TempDir dir;
  test::WriteFile(dir / "M.DAT", GoodLines(5000));
  const LastBars bars = ReadLastBars(dir / "M.DAT", "M.DAT");
  EXPECT_EQ(bars.bars, 2);
  EXPECT_LE(bars.bytesRead, 4096u);
}

// The good lines lie in front of 8 MiB without a line end. The reader gives up within 2 MiB and
// reports no bars instead of searching back to them.
TEST(MarketTail, AFileWithoutBarsAtItsEndIsNotReadWhole) {
  test::TempDir dir;
  test::WriteFile(dir / "BIG.DAT", GoodLines(100) + std::string(8u << 20, 'x'));
  const LastBars bars = ReadLastBars(dir / "BIG.DAT", "BIG.DAT");
  EXPECT_EQ(bars.bars, 0);
  EXPECT_LE(bars.bytesRead, 2u << 20);
}

TEST(MarketTail, FilesWithFewOrNoBars) {
  struct Case {
    const char* content;
    int bars;
  };
  const Case cases[] = {{"", 0}, {"Some licence text\nwith no prices\n", 0}, {"930501 10.5 11 10 10.75\n", 1}};
  for (const Case& c : cases) {
    test::TempDir dir;
    test::WriteFile(dir / "M.DAT", c.content);
    const LastBars bars = ReadLastBars(dir / "M.DAT", "M.DAT", 64);
    // An empty file still counts as opened; having no bars is not a failure to read.
    EXPECT_TRUE(bars.opened);
    EXPECT_EQ(bars.bars, c.bars) << c.content;
  }
}

// A directory and a missing name fail in the same way. The problem carries the name given as
// second argument, not the full path.
TEST(MarketTail, WhatCannotBeReadIsAProblemNamingTheFile) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "D.DAT");
  for (const char* name : {"D.DAT", "MISSING.DAT"}) {
    const LastBars bars = ReadLastBars(dir / name, name);
    EXPECT_FALSE(bars.opened);
    EXPECT_EQ(bars.problem.kind, ProblemKind::FileNotRead);
    EXPECT_NE(ProblemText(bars.problem).find(name), std::string::npos);
    EXPECT_EQ(bars.problem.file, name);
    EXPECT_FALSE(bars.problem.detail.empty());
  }
}

}  // namespace
