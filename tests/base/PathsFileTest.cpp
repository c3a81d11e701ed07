/*
 * Checks the file that stores the data, output and nets directories, one path a line in that
 * order, and the function that changes the current directory. ReadPathsFile fills a PathsData and
 * returns whether the file could be read; WritePathsFile returns a Problem, or nothing on success.
 * The tests cover round trips, odd line layouts, short files and failed saves, after which the old
 * content must still be there.
 */
#include <gtest/gtest.h>

#include "base/Paths.h"
#include "base/Records.h"
#include "base/SafeWrite.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(PathsFile, ReadsThreeLinesAndSavesThemBackByteForByte) {
  test::TempDir dir;
  const std::string content = "/data/ONE\r\n/data/TWO\r\n/data/THREE\r\n";
  test::WriteFile(dir / "ORVNT15.PTH", content);
  PathsData paths;
  ASSERT_TRUE(ReadPathsFile(dir / "ORVNT15.PTH", paths));
  EXPECT_EQ(paths.dataDir, "/data/ONE");
  EXPECT_EQ(paths.outputDir, "/data/TWO");
  EXPECT_EQ(paths.netsDir, "/data/THREE");
  ASSERT_EQ(WritePathsFile(dir / "COPY.PTH", paths), std::nullopt);
  EXPECT_EQ(test::ReadFile(dir / "COPY.PTH"), content);
}

TEST(PathsFile, BlankLinesAreSkippedAndBlanksInsideAPathKept) {
  test::TempDir dir;
  // The path is 129 characters long, so a short fixed line length in the reader would cut it.
  const std::string longPath = "/" + std::string(120, 'x') + "/markets";
  // The lines mix CR LF with a bare line feed, and the first path has blanks at both ends that
  // must go while its inner one stays. The slash after \x1a also ends the hex escape, as it is no
  // hex digit.
  test::WriteFile(dir / "P.PTH", "\r\n  /my data/gold  \r\n\r\n" + longPath + "\n/nets\x1a/ignored\r\n");
  PathsData paths;
  ASSERT_TRUE(ReadPathsFile(dir / "P.PTH", paths));
  EXPECT_EQ(paths.dataDir, "/my data/gold");
  EXPECT_EQ(paths.outputDir, longPath);
  EXPECT_EQ(paths.netsDir, "/nets");  // Ctrl-Z ends the file
}

TEST(PathsFile, AShortFileLeavesTheOtherLinesAsTheyWere) {
  test::TempDir dir;
  test::WriteFile(dir / "P.PTH", "/only\r\n");
  // The fields start with values of their own, so a field that was cleared would differ from one
  // left alone.
  PathsData paths{"a", "b", "c"};
  ASSERT_TRUE(ReadPathsFile(dir / "P.PTH", paths));
  EXPECT_EQ(paths.dataDir, "/only");
  EXPECT_EQ(paths.outputDir, "b");
  EXPECT_EQ(paths.netsDir, "c");
  EXPECT_FALSE(ReadPathsFile(dir / "MISSING.PTH", paths));
}

TEST(PathsFile, APathWithABlankSurvivesSaveAndRead) {
  test::TempDir dir;
  PathsData saved{"/home/me/My Markets", "/home/me/out put", "/nets"};
  ASSERT_EQ(WritePathsFile(dir / "P.PTH", saved), std::nullopt);
  PathsData read;
  ASSERT_TRUE(ReadPathsFile(dir / "P.PTH", read));
  EXPECT_EQ(read.dataDir, saved.dataDir);
  EXPECT_EQ(read.outputDir, saved.outputDir);
  EXPECT_EQ(read.netsDir, saved.netsDir);
}

TEST(PathsFile, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  test::WriteFile(dir / "P.PTH", "old\r\n");
  // A path through a regular file cannot be written, whoever runs the test.
  test::WriteFile(dir / "notadir", "");
  const std::optional<Problem> refused = WritePathsFile(dir / "notadir/P.PTH", PathsData{"a", "b", "c"});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, ProblemKind::FileNotWritten);
  EXPECT_EQ(refused->file, dir / "notadir/P.PTH");
  EXPECT_FALSE(refused->detail.empty());

  // Here the directory can be written and the step refused is the rename that would put the new
  // content in place. EXDEV is the error a real rename gives between two file systems.
  struct FailingRename : FileOps {
    bool Rename(int, const std::string&, const std::string&) override {
      errno = EXDEV;
      return false;
    }
  } failing;
  SetFileOps(&failing);
  EXPECT_TRUE(WritePathsFile(dir / "P.PTH", PathsData{"a", "b", "c"}).has_value());
  // The replacement is global and points at a local object, so it is removed before that object
  // ends.
  SetFileOps(nullptr);
  EXPECT_EQ(test::ReadFile(dir / "P.PTH"), "old\r\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);  // P.PTH and notadir
}

TEST(EnterDirectory, ChangesTheCurrentDirectoryAndIgnoresEmptyOrMissingPaths) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  test::ScopedCwd keep(dir.path());
  EnterDirectory(dir / "sub");
  // canonical resolves symbolic links, so the comparison also holds where the temporary directory
  // is reached through one.
  EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(dir / "sub").string());
  // An empty path must leave the process in sub, neither back in dir nor anywhere else.
  EnterDirectory("");
  EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(dir / "sub").string());
  EnterDirectory(dir / "missing");
  EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(dir / "sub").string());
}

}  // namespace
